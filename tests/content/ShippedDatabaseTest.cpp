/*
 * Loads the game's real data tables through DatabaseController and checks that they can be read as
 * the code reads them. StartShippedDatabase() must run first in each test, since the lookups need
 * an initialised controller. One test watches the log while the tables load and walks the
 * configured data sets; the other reads single cells and the upgrade prices, comparing each cell's
 * raw text with the value its typed reader returns.
 */
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/DatabaseScene.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/text/Format.h"
#include "foundation/database/DatabaseController.h"
#include "tests/support/game/GameTest.h"

namespace snowsling
{
namespace
{

class ShippedDatabaseTest : public tests::GameTest
{
protected:
    /// Loads the database scene and initialises it the way the start-up does.
    void StartShippedDatabase()
    {
        // The scene must be registered before it can be loaded by name. It is loaded additively,
        // so it joins the "Boot" scene created first instead of replacing it.
        RegisterDatabaseScene();
        engine::SceneManager::CreateScene("Boot");
        engine::SceneManager::LoadSceneAsync(kDatabaseSceneName, engine::LoadSceneMode::Additive);
        DatabaseController::OnRemoteConfigReady("");
        // The load is asynchronous and finishes only as frames run, so the controller can't be
        // expected to be initialised before this.
        Frames(3);
        ASSERT_TRUE(DatabaseController::IsInitialized());
    }
};

// The shipped tables are data: a column renamed in a table but not in its asset, or an asset
// naming a missing file, only shows at run time, so load them all as the game does.
TEST_F(ShippedDatabaseTest, EveryShippedDataSetLoadsWithoutComplaint)
{
    // Must exist before the database starts, because complaints about a table are logged while it
    // loads.
    engine::LogRecorder log;
    StartShippedDatabase();

    const DatabaseController* database = DatabaseController::instance();
    ASSERT_NE(database, nullptr);
    ASSERT_TRUE(database->config());
    EXPECT_FALSE(database->config()->mainDataSetId.empty());
    ASSERT_FALSE(database->config()->allDataSets.empty());
    for (const auto& dataSet : database->config()->allDataSets)
    {
        // Stops at an empty entry, since the next check dereferences it.
        ASSERT_TRUE(dataSet);
        EXPECT_FALSE(dataSet->Keys().empty()) << dataSet->id << " expects no properties";
    }
    // Stricter than a search for errors: a warning fails too, and the failure shows the message
    // with its type.
    for (const engine::LogMessage& message : log.messages)
        EXPECT_TRUE(message.type == engine::LogType::Log)
            << engine::LogTypeName(message.type) << ": " << message.text;
}

/// How the game reads a cell; a switch read as an integer is on at exactly 1.
enum class Read
{
    Int,
    // Kept apart from Int because a switch holding 2 is a valid whole number and would still read
    // as off.
    IntSwitch,
    Float,
    Bool,
    Text
};

// A missing row or a cell in the wrong form (a boolean switch written 1, a price written 1.5)
// reads as 0 or false without a word, so check every cell the game reads in its reader's form.
TEST_F(ShippedDatabaseTest, EveryCellTheGameReadsExistsInItsReadersForm)
{
    StartShippedDatabase();
    struct Cell
    {
        const char* dataSet;
        const char* item;
        const char* property;
        Read read;
    };
    // The list is kept by hand and nothing else is checked by the loop below, so a cell that the
    // game newly reads needs its own line here, with the form in which its reader takes it.
    const Cell cells[] = {
        {"Settings", "newFlow", "value", Read::IntSwitch},
        {"Settings", "newPolishing", "value", Read::IntSwitch},
        {"Settings", "polishing190", "value", Read::IntSwitch},
        {"Settings", "longTutorial", "value", Read::IntSwitch},
        {"CarPhysics", "arcadeControls", "value", Read::Bool},
        {"CarPhysics", "carControlsConfigMode", "value", Read::Int},
        {"CarParts", "car_parts_mode", "value", Read::Int},
        {"Economy", "chestMultiplier", "value", Read::Float},
        {"RegularChest", "notAllowRV", "value", Read::Bool},
        {"PiggyBank", "enabled", "value", Read::Bool},
        {"PiggyBank", "review_mode", "value", Read::Bool},
        {"PiggyBank", "tickets_20_percent_off", "value", Read::Bool},
        {"PiggyBank", "tickets_20_percent_plus", "value", Read::Bool},
        {"PiggyBank", "schedule_anchor", "value", Read::Text},
        {"PiggyBank", "schedule_duration_days", "value", Read::Int},
        {"PiggyBank", "schedule_cooldown_days", "value", Read::Int},
        {"DailyTasks", "tasksEnabled", "value", Read::IntSwitch},
        {"DailyTasks", "tasksDifficulty", "value", Read::Text},
        {"DailyTasks", "notifications", "value", Read::Text},
        {"MagicBooster", "show", "value", Read::IntSwitch},
        {"MagicBooster", "forRV", "value", Read::IntSwitch},
        {"MagicBooster", "forDiamondGems", "value", Read::IntSwitch},
        {"MagicBooster", "separateProposals", "value", Read::IntSwitch},
        {"Tickets", "activity", "value", Read::IntSwitch},
        {"Tickets", "start_level", "value", Read::Int},
        {"Tickets", "tickets_for_level_complete", "value", Read::Int},
        {"IAPs", "gems4", "show", Read::IntSwitch},
        {"IAPs", "gems5", "show", Read::IntSwitch},
        {"IAPs", "gems6", "show", Read::IntSwitch},
        {"IAPs", "doubleRocketBooster", "show", Read::IntSwitch},
        {"IAPs", "doubleRocketBooster", "mainscreen", Read::IntSwitch},
        {"IAPs", "doubleRocketBooster", "mainscreen_frequency", Read::Int},
        {"Boosters", "boostersOnboarding", "enabled", Read::IntSwitch},
        {"Boosters", "boostersUI", "enabled", Read::IntSwitch},
        {"Hills", "hills", "show", Read::IntSwitch},
        {"CVR", "cvroffer1", "show", Read::IntSwitch},
        {"CVR", "cvroffer1", "duration", Read::Int},
        {"CVR", "cvroffer2", "show", Read::IntSwitch},
        {"CVR", "cvroffer2", "duration", Read::Int},
        {"CVR", "cvroffer3", "show", Read::IntSwitch},
        {"CVR", "cvroffer3", "duration", Read::Int},
        {"CVR", "apple_review", "show", Read::IntSwitch},
    };
    for (const Cell& cell : cells)
    {
        // Adds the cell's full name, such as "Tickets/start_level/value", to any failure in this
        // round of the loop; without it the messages would show only the text.
        SCOPED_TRACE(std::string(cell.dataSet) + "/" + cell.item + "/" + cell.property);
        const std::vector<std::string>& rows = DatabaseController::GetAllKeys(cell.dataSet);
        // The row is looked up separately because a missing one would otherwise surface only as
        // odd text, and for Read::Text cells not at all.
        EXPECT_NE(std::find(rows.begin(), rows.end(), cell.item), rows.end()) << "no such row";
        const std::string& text = DatabaseController::GetString(cell.dataSet, cell.item, cell.property);
        switch (cell.read)
        {
        case Read::IntSwitch:
            // The raw text is compared, so "true", "2" and an empty cell all fail, though the game
            // would quietly take each as off.
            EXPECT_TRUE(text == "0" || text == "1") << '"' << text << '"';
            break;
        case Read::Int:
            // Reading the cell and printing the number must give back the same text. "14" survives
            // the round trip; "1.5" or an empty cell reads as 0, prints "0" and so differs from
            // what is written.
            EXPECT_EQ(std::to_string(DatabaseController::GetInt(cell.dataSet, cell.item, cell.property)),
                      text);
            break;
        case Read::Float:
            // The same round trip for decimals. The spelling counts and not just the value: a cell
            // has to be written as engine::ToString prints its number.
            EXPECT_EQ(engine::ToString(DatabaseController::GetFloat(cell.dataSet, cell.item, cell.property)),
                      text);
            break;
        case Read::Bool:
        {
            std::string lower = text;
            // Letter case doesn't matter, so "TRUE" and "True" pass while "1" fails. The lambda
            // takes unsigned char because std::tolower is undefined for negative values other than
            // EOF.
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            EXPECT_TRUE(lower == "true" || lower == "false") << '"' << text << '"';
            break;
        }
        // Any text is acceptable, so the row check above is the only one that applies.
        case Read::Text:
            break;
        }
    }

    // The upgrade tracks index their price table by level: rows "1".."n" in order, each price a
    // positive whole number of coins.
    const std::vector<std::string>& levels = DatabaseController::GetAllKeys("UpgradePrices");
    ASSERT_FALSE(levels.empty());
    for (std::size_t i = 0; i < levels.size(); ++i)
    {
        // Index 0 must hold "1", index 1 "2" and so on. With rows "1", "2", "4" the third expects
        // "3" and the test stops, since the prices after a gap would belong to the wrong levels.
        ASSERT_EQ(levels[i], std::to_string(i + 1));
        for (const char* track : {"slingshot", "sled", "income"})
        {
            const std::string& text = DatabaseController::GetString("UpgradePrices", levels[i], track);
            const int price = DatabaseController::GetInt("UpgradePrices", levels[i], track);
            // Both halves are needed: "0" survives the round trip but isn't positive, while a
            // positive number written with a fraction or a leading zero doesn't print back as its
            // text.
            EXPECT_TRUE(price > 0 && std::to_string(price) == text) << track << " at level " << levels[i];
        }
    }
}

}
}
