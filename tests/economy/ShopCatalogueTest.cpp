/*
 * Exercises the skin and sled catalogues from disk to purchase. The fixture gives each test a
 * resources folder of its own, into which the test writes its item files before it first asks a
 * database for items. The databases then read the catalogues, and purchases and selections go out
 * to the stored preferences, the currency's value and the analytics recorders, where the tests
 * check them. Template loads finish in a later frame, so the tests step frames before they look at
 * what a load handed out.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "economy/currencies/Currency.h"
#include "economy/currencies/CurrencyManager.h"
#include "economy/shop/ShopItem.h"
#include "economy/shop/SkinData.h"
#include "economy/shop/SkinsDatabase.h"
#include "economy/shop/SledData.h"
#include "economy/shop/SledsDatabase.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "foundation/storage/LocalStorage.h"
#include "services/analytics/GameAnalyticsService.h"
#include "tests/support/game/GameTest.h"

namespace snowsling
{
namespace
{

// The component each registered template gets, so that a template can be handed out as a ShopItem.
// Its methods stay empty because the tests look at which object arrives, not at what it does.
class TestModel : public ShopItem
{
public:
    void Pick() override {}
    void Select() override {}
};

// One catalogue entry as WriteItems puts it on disk. `file` is the name without its extension; for
// skins the number it begins with decides the order, independently of `id`.
struct ItemFile
{
    std::string file;
    int id;
    int price;
    std::string templateName;
};

/// A resources folder of its own: the diamonds currency and the catalogues each test writes,
/// with every template it names registered.
class ShopCatalogueTest : public tests::LoggedGameTest
{
protected:
    // The base SetUp runs first because `root` is built from dataDir. The currency file carries
    // the same ID that WriteItems puts into each item's "Currency" field.
    void SetUp() override
    {
        LoggedGameTest::SetUp();
        root = dataDir / "resources";
        Write("Currencies/Diamonds.json", R"({"ID": "_diamonds"})");
        UseResources();
    }

    // Separate from SetUp because NewSession needs it again once the process-wide state is reset.
    // "Skins/Late" is deliberately not in the list: the failed-load test needs a template that is
    // unknown at first.
    void UseResources()
    {
        engine::Resources::SetRoot(root);
        for (const char* name : {"Skins/A", "Skins/B", "Sleds/A"})
            engine::Templates::Register(name,
                                        [](engine::GameObject& object) { object.AddComponent<TestModel>(); });
    }

    // Creates the folders first, since an ofstream does not create them. The stream is a
    // temporary, so the file is flushed and closed before the method returns and a catalogue can
    // read it straight away.
    void Write(const std::string& path, const std::string& text)
    {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }

    // The text is joined without escaping, so names must not hold quotes or backslashes. For
    // example {"1_Dear", 3, 40, "Skins/B"} in "Shop/Skins" becomes Shop/Skins/1_Dear.json with ID
    // 3, Price 40 and Template "Skins/B".
    void WriteItems(const std::string& folder, const std::vector<ItemFile>& items)
    {
        for (const ItemFile& item : items)
            Write(folder + "/" + item.file + ".json",
                  "{\"ID\": " + std::to_string(item.id) + ", \"Price\": " + std::to_string(item.price) +
                      R"(, "Currency": "_diamonds", "Template": ")" + item.templateName + "\"}");
    }

    /// A new run of the game on the same data folder and resources: every process-wide state
    /// is reset, the stored preferences are read again from disk.
    void NewSession()
    {
        // The two resets come before the rest because they would also undo the clock, data path
        // and resources root set below. Files under dataDir are not touched, which is what lets
        // purchases carry over.
        engine::ResetAllStatics();
        tests::ResetGameState();
        engine::Clock::Set(&clock);
        engine::Time::MarkStartup();
        engine::Debug::SetConsoleOutput(false);
        engine::Application::SetPersistentDataPath(dataDir);
        UseResources();
    }

    // Looks the currency up on each call instead of keeping a pointer, so it also works after
    // NewSession. Callers dereference the result, which relies on the currency file written in
    // SetUp.
    static std::shared_ptr<Currency> Diamonds()
    {
        std::shared_ptr<Currency> diamonds;
        CurrencyManager::TryGet("_diamonds", diamonds);
        return diamonds;
    }

    // The `auto` parameter lets one helper serve both skins and sleds. It keeps the catalogue's
    // order, so comparing its result checks the order as well as the content.
    static std::vector<int> Ids(const auto& items)
    {
        std::vector<int> ids;
        for (const auto& item : items)
            ids.push_back(item->ID);
        return ids;
    }

    std::filesystem::path root;
};

TEST_F(ShopCatalogueTest, SkinsAreOrderedByTheirNamesNumberAndSledsByID)
{
    // The IDs run against the file numbers, so a wrong sort key shows. By number the files are 1,
    // 2, 10 and give IDs 9, 7, 1; sorted as text, "10_Last" would come before "1_First" and give
    // 1, 9, 7.
    WriteItems("Shop/Skins",
               {{"10_Last", 1, 5, "Skins/A"}, {"2_Second", 7, 5, "Skins/A"}, {"1_First", 9, 5, "Skins/A"}});
    // Sled file names carry no number; in file order the IDs would read 2, 0, 1, so only sorting
    // by ID gives 0, 1, 2.
    WriteItems("Shop/Cars", {{"a", 2, 5, "Sleds/A"}, {"b", 0, 5, "Sleds/A"}, {"c", 1, 5, "Sleds/A"}});

    EXPECT_EQ(Ids(SkinsDatabase::Data().Items()), (std::vector<int>{9, 7, 1}));
    EXPECT_EQ(Ids(SledsDatabase::Data().Items()), (std::vector<int>{0, 1, 2}));
}

TEST_F(ShopCatalogueTest, AStoredSelectionTheCatalogueDoesNotHoldReadsAsZero)
{
    WriteItems("Shop/Skins", {{"0_Base", 0, 0, "Skins/A"}, {"1_Other", 5, 10, "Skins/B"}});

    // A fresh install stores nothing: the default 28 names no skin here.
    EXPECT_EQ(SkinData::StoredSelected(), 28);
    // The stored number is checked against the catalogue on reading: 28 is not among IDs 0 and 5,
    // so the answer is 0, and IsSelected on skin 0 agrees with it.
    EXPECT_EQ(SkinsDatabase::GetSelected(), 0);
    EXPECT_TRUE(SkinsDatabase::Data().Find(0)->IsSelected());

    LocalStorage::SetInt("skin_selected", 5);
    EXPECT_EQ(SkinsDatabase::GetSelected(), 5);
    // No Shop/Cars folder is written in this test, so even a catalogue without items answers 0
    // rather than the stored 3.
    LocalStorage::SetInt("sled_selected", 3);
    EXPECT_EQ(SledsDatabase::GetSelected(), 0);
}

TEST_F(ShopCatalogueTest, RequestsDuringALoadShareOneTemplateObject)
{
    WriteItems("Shop/Skins", {{"0_Base", 0, 0, "Skins/A"}});
    SkinData& skin = *SkinsDatabase::Data().Find(0);

    std::vector<engine::GameObject*> objects;
    // The first request starts the load and the second joins it. Both callbacks capture `objects`
    // by reference and run during the next frame, so two entries with the same address prove that
    // one object was shared.
    skin.GetTemplate([&](engine::GameObject& object) { objects.push_back(&object); });
    skin.GetTemplate([&](engine::GameObject& object) { objects.push_back(&object); });
    EXPECT_TRUE(skin.IsTemplateLoading());
    EXPECT_TRUE(objects.empty()) << "a load completes in a later frame";

    Frames(1);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0], objects[1]);
    EXPECT_EQ(engine::Templates::Get("Skins/A").name(), "Skins/A");
    EXPECT_FALSE(objects[0]->activeInHierarchy()) << "the template object never runs";

    ShopItem* typed = nullptr;
    // The stored default 28 falls back to skin 0, whose template is loaded by now. No frame is
    // stepped before the check, so the callback must have run inside GetCurrent.
    SkinsDatabase::GetCurrent([&](ShopItem& item) { typed = &item; });
    EXPECT_EQ(typed, objects[0]->GetComponent<ShopItem>())
        << "once loaded, the template is handed out at once";
}

TEST_F(ShopCatalogueTest, AFailedLoadKeepsItsCallbacksForTheNextLoad)
{
    // UseResources does not register "Skins/Late", so the first load of this skin fails.
    WriteItems("Shop/Skins", {{"0_Base", 0, 0, "Skins/Late"}});
    SkinData& skin = *SkinsDatabase::Data().Find(0);
    int calls = 0;
    // This callback outlives the failed load and runs when a later one succeeds, so whatever it
    // captures by reference has to live that long.
    skin.GetTemplate([&](engine::GameObject&) { ++calls; });
    Frames(1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "ItemData: the item's template failed to load"));
    EXPECT_FALSE(skin.IsTemplateLoading());

    engine::Templates::Register("Skins/Late",
                                [](engine::GameObject& object) { object.AddComponent<TestModel>(); });
    // The failure cleared the loading state, so this request starts a new load. When it completes,
    // the kept callback and the new one both run, taking `calls` from 0 to 2.
    skin.GetTemplate([&](engine::GameObject&) { ++calls; });
    Frames(1);
    EXPECT_EQ(calls, 2) << "the earlier request is answered by the later load";
}

TEST_F(ShopCatalogueTest, BuyingASkinSpendsReportsOwnsAndSelectsIt)
{
    WriteItems("Shop/Skins", {{"0_Base", 0, 0, "Skins/A"}, {"1_Dear", 3, 40, "Skins/B"}});
    SkinData& skin = *SkinsDatabase::Data().Find(3);
    std::vector<ShopItem*> selected;
    engine::Connection listening =
        SkinsDatabase::OnSelected().Connect([&](ShopItem* item) { selected.push_back(item); });

    // One below the price of 40. A refused purchase has to leave the balance alone and record
    // neither a transaction nor an equipped skin.
    Diamonds()->SetValue(39);
    EXPECT_FALSE(skin.Purchase()) << "one diamond short";
    EXPECT_EQ(Diamonds()->Value(), 39);
    EXPECT_TRUE(GameAnalyticsService::EconomyRecorder().transactions.empty());
    EXPECT_TRUE(GameAnalyticsService::MetaRecorder().skinsEquipped.empty());

    Diamonds()->SetValue(100);
    ASSERT_TRUE(skin.Purchase());
    EXPECT_EQ(Diamonds()->Value(), 60);
    // Ownership is stored under "skin_" plus the ID, with 1 for owned; the selection has a key of
    // its own.
    EXPECT_EQ(LocalStorage::GetInt("skin_3"), 1);
    EXPECT_EQ(LocalStorage::GetInt("skin_selected"), 3);
    EXPECT_TRUE(skin.IsPurchased());
    EXPECT_TRUE(skin.IsSelected());

    // A reference to the recorder's own list, not a copy, so the size check after the second
    // purchase attempt sees anything that was added since.
    const auto& transactions = GameAnalyticsService::EconomyRecorder().transactions;
    ASSERT_EQ(transactions.size(), 1u);
    EXPECT_EQ(transactions[0].buttonID(), "skin_purchase");
    EXPECT_EQ(transactions[0].location(), "shop");
    ASSERT_EQ(transactions[0].entries().size(), 1u);
    EXPECT_EQ(transactions[0].entries()[0].type, TransactionType::spend);
    EXPECT_EQ(transactions[0].entries()[0].amount, 40);
    EXPECT_EQ(transactions[0].entries()[0].balance, 60) << "the balance after the spend";
    EXPECT_EQ(transactions[0].entries()[0].reason, "skin_purchase");

    // The old skin is the raw stored value, though no skin 28 exists here.
    const auto& equipped = GameAnalyticsService::MetaRecorder().skinsEquipped;
    ASSERT_EQ(equipped.size(), 1u);
    EXPECT_EQ(equipped[0].oldSkin, 28);
    EXPECT_EQ(equipped[0].newSkin, 3);

    // OnSelected hands out the ShopItem on the skin's template, and that template still has to
    // load, so the announcement is looked for after a frame has passed.
    Frames(1);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], skin.TypedTemplate());

    EXPECT_FALSE(skin.Purchase()) << "already owned";
    EXPECT_EQ(Diamonds()->Value(), 60);
    EXPECT_EQ(transactions.size(), 1u);
}

TEST_F(ShopCatalogueTest, OwnershipAndSelectionSurviveARestart)
{
    WriteItems("Shop/Skins", {{"0_Base", 0, 0, "Skins/A"}, {"1_Dear", 3, 40, "Skins/B"}});
    WriteItems("Shop/Cars", {{"0_Plank", 0, 0, "Sleds/A"}, {"1_Racer", 1, 30, "Sleds/A"}});
    // 100 covers both purchases: 40 for the skin and 30 for the sled leave the 30 that the next
    // session must read back from disk.
    Diamonds()->SetValue(100);
    ASSERT_TRUE(SkinsDatabase::Data().Find(3)->Purchase());
    ASSERT_TRUE(SledsDatabase::Data().Find(1)->Purchase());
    EXPECT_EQ(GameAnalyticsService::MetaRecorder().skinsEquipped.size(), 1u)
        << "a car's selection is not reported";

    NewSession();

    EXPECT_EQ(Diamonds()->Value(), 30);
    EXPECT_TRUE(SkinsDatabase::Data().Find(3)->IsPurchased());
    EXPECT_TRUE(SledsDatabase::Data().Find(1)->IsPurchased());
    // Sled 0 costs nothing, yet counts as not purchased: a price of 0 alone does not make an item
    // owned.
    EXPECT_FALSE(SledsDatabase::Data().Find(0)->IsPurchased());
    EXPECT_EQ(SkinsDatabase::GetSelected(), 3);
    EXPECT_EQ(SledsDatabase::GetSelected(), 1);

    // Select takes sled 0 although it was not purchased, so selecting does not ask for ownership.
    SledsDatabase::Data().Find(0)->Select();
    EXPECT_EQ(SledsDatabase::GetSelected(), 0);
    EXPECT_TRUE(SledsDatabase::Data().Find(1)->IsPurchased()) << "selecting another keeps what was bought";
}

TEST_F(ShopCatalogueTest, DuplicateIdsUnnumberedNamesAndNegativePricesAreReported)
{
    // Two files share ID 4, and the one listed first, 0_One, keeps it. "Plain" has no number to
    // sort by, so it goes behind the numbered files, and its negative price is the third fault put
    // in.
    WriteItems("Shop/Skins",
               {{"0_One", 4, 0, "Skins/A"}, {"1_Two", 4, 0, "Skins/B"}, {"Plain", 6, -50, "Skins/A"}});

    EXPECT_EQ(Ids(SkinsDatabase::Data().Items()), (std::vector<int>{4, 6}));
    SkinData& negative = *SkinsDatabase::Data().Find(6);
    EXPECT_EQ(negative.Price, 0);
    EXPECT_TRUE(
        log->Contains(engine::LogType::Warning, "Shop/Skins/Plain: price -50 is below 0; it is read as 0"));
    // With the price read as 0 the balance stays at 10; subtracting -50 instead would have raised
    // it to 60.
    Diamonds()->SetValue(10);
    EXPECT_TRUE(negative.Purchase());
    EXPECT_EQ(Diamonds()->Value(), 10) << "buying never pays the player";
    EXPECT_TRUE(log->Contains(engine::LogType::Error,
                              "Shop/Skins/1_Two: ID 4 is taken by another item; this one is left out"));
    EXPECT_TRUE(
        log->Contains(engine::LogType::Warning,
                      "Shop/Skins/Plain: the name does not begin with a number and '_'; listed last"));
}

/// The catalogues the game ships.
class ShippedCatalogueTest : public tests::LoggedGameTest
{
};

TEST_F(ShippedCatalogueTest, ShippedItemsLoadWithAPriceCurrencyAndTemplate)
{
    const auto& skins = SkinsDatabase::Data().Items();
    const auto& sleds = SledsDatabase::Data().Items();
    ASSERT_FALSE(skins.empty());
    ASSERT_FALSE(sleds.empty());
    EXPECT_NE(SkinsDatabase::Data().Find(0), nullptr) << "the fallback skin";
    EXPECT_NE(SkinsDatabase::Data().Find(28), nullptr) << "a fresh install's skin";
    // Sleds are sorted by ID, so comparing each ID with its index finds a gap, a duplicate or a
    // start other than 0 at the first item that is off.
    for (std::size_t i = 0; i < sleds.size(); ++i)
        EXPECT_EQ(sleds[i]->ID, static_cast<int>(i)) << "car IDs run from 0 without gaps";
    // Takes the ItemData base, so skins and sleds go through the same checks. Each failure prints
    // the item's name, or its ID where the name itself is what is missing.
    const auto complete = [](const ItemData& item) {
        EXPECT_NE(item.Currency, nullptr) << item.Name;
        EXPECT_FALSE(item.Template.empty()) << item.Name;
        EXPECT_FALSE(item.Name.empty()) << item.ID;
    };
    for (const auto& skin : skins)
        complete(*skin);
    for (const auto& sled : sleds)
        complete(*sled);
    // Checked last, when both catalogues have been read, so a complaint about either of them
    // counts.
    EXPECT_EQ(log->Count(engine::LogType::Error), 0u);
    EXPECT_EQ(log->Count(engine::LogType::Warning), 0u);
}

}
}
