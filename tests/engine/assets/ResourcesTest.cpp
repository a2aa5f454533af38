/*
 * Exercises Resources against real files written under a per-test root: loading typed assets and
 * text, sharing loaded instances, rejecting paths, listing folders, choosing the root and loading
 * asynchronously. The fixture types show how an asset is described: a struct whose initializers
 * are its defaults, and a ReadAsset overload that reads each field by name. Tests write files,
 * load them, then check both the result and the recorded log. The loaded instances and the root
 * are static state, so tests that need a fresh start call ResetAllStatics and then set up again
 * what it dropped.
 */
#include "engine/assets/Resources.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/CancellationTokenSource.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ScopedProductIdentity.h"

namespace fixture
{

// The defaults are not zero, so a test can tell a kept default from a cleared value.
struct Wheel
{
    float radius = 0.3f;
    engine::Vector3 offset{0.0f, -0.5f, 0.0f};
};

// The results of Read are ignored because a failed or absent read leaves the member at its
// initializer. The overload sits in the namespace of its type, where argument-dependent lookup can
// find it.
void ReadAsset(const engine::JsonReader& reader, Wheel& wheel)
{
    reader.Read("radius", wheel.radius);
    reader.Read("offset", wheel.offset);
}

struct SledConfig
{
    std::string title = "basic";
    int cost = 10;
    float maxSpeed = 20.0f;
    bool canJump = false;
    engine::Color tint = engine::Color::white;
    std::vector<Wheel> wheels;
    // Written in JSON as an asset path, such as "Wheels/Big", and filled with the same instance
    // that loading that path gives.
    std::shared_ptr<Wheel> spare;
};

void ReadAsset(const engine::JsonReader& reader, SledConfig& config)
{
    reader.Read("title", config.title);
    reader.Read("cost", config.cost);
    reader.Read("maxSpeed", config.maxSpeed);
    reader.Read("canJump", config.canJump);
    reader.Read("tint", config.tint);
    reader.Read("wheels", config.wheels);
    reader.Read("spare", config.spare);
}

/// Assets that name each other, to prove a circle of references ends.
struct Link
{
    int id = 0;
    std::shared_ptr<Link> next;
};

// Reading "next" loads another Link, so this function can be entered again for a second asset
// before the first has finished.
void ReadAsset(const engine::JsonReader& reader, Link& link)
{
    reader.Read("id", link.id);
    reader.Read("next", link.next);
}

}

namespace engine::tests
{
namespace
{

using fixture::Link;
using fixture::SledConfig;
using fixture::Wheel;

class ResourcesTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The base SetUp cleared the log's sinks.
        Debug::AddSink(&log);
        // One level below dataDir, so that a test can place files just outside the root and still
        // inside the test's own directory.
        root = dataDir / "resources";
        std::filesystem::create_directories(root);
        Resources::SetRoot(root);
    }

    // The temporary stream closes at the end of its statement, so the content is on disk before
    // the next load. Binary mode keeps line ends such as \r\n as given.
    void Write(const std::string& relative, const std::string& content)
    {
        auto file = root / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

    // Leaves out warnings and other messages, so a test can count errors alone. The order is that
    // of logging.
    std::vector<std::string> Errors() const
    {
        std::vector<std::string> texts;
        for (const auto& message : log.messages)
            if (message.type == LogType::Error)
                texts.push_back(message.text);
        return texts;
    }

    std::filesystem::path root;
    LogRecorder log;
};

TEST_F(ResourcesTest, LoadsFieldsKeepsDefaultsAndSharesOneInstance)
{
    Write("Sleds/Fast.json", R"({
        // comments are allowed in hand-written assets
        "title": "fast", "cost": 250, "canJump": true, "tint": "#FF000080",
        "wheels": [{"radius": 0.5}, {"offset": [1, 2, 3]}]
    })");

    auto sled = Resources::Load<SledConfig>("Sleds/Fast");
    ASSERT_NE(sled, nullptr);
    EXPECT_EQ(sled->title, "fast");
    EXPECT_EQ(sled->cost, 250);
    EXPECT_TRUE(sled->canJump);
    EXPECT_FLOAT_EQ(sled->maxSpeed, 20.0f);
    // Eight digits carry alpha last: 0x80 is 128, hence 128 / 255.
    EXPECT_EQ(sled->tint, Color(1.0f, 0.0f, 0.0f, 128.0f / 255.0f));
    ASSERT_EQ(sled->wheels.size(), 2u);
    EXPECT_FLOAT_EQ(sled->wheels[0].radius, 0.5f);
    EXPECT_EQ(sled->wheels[0].offset, Vector3(0.0f, -0.5f, 0.0f));
    EXPECT_FLOAT_EQ(sled->wheels[1].radius, 0.3f);
    EXPECT_EQ(sled->wheels[1].offset, Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(log.messages.empty());

    // Changing the asset through one pointer tells a shared instance from a file read again, which
    // would give 250. The second path differs only in "//" and "./", and it must reach the same
    // instance.
    sled->cost = 7;
    EXPECT_EQ(Resources::Load<SledConfig>("Sleds/Fast"), sled);
    EXPECT_EQ(Resources::Load<SledConfig>("Sleds//./Fast")->cost, 7);

    // The reset drops the loaded assets along with the console setting and the root, so both are
    // set again before loading. The old pointer is still held, so its address cannot be reused and
    // comparing the pointers is meaningful.
    ResetAllStatics();
    Debug::SetConsoleOutput(false);
    Resources::SetRoot(root);
    auto reloaded = Resources::Load<SledConfig>("Sleds/Fast");
    ASSERT_NE(reloaded, nullptr);
    EXPECT_NE(reloaded, sled);
    EXPECT_EQ(reloaded->cost, 250);
}

TEST_F(ResourcesTest, BrokenFilesLogOneErrorAndReturnNull)
{
    struct Case
    {
        const char* name;
        // No value means that no file is written, which gives the missing-file case.
        std::optional<std::string> content;
        std::string cause;
    };
    const Case cases[] = {
        {"Missing", std::nullopt, "Resources: no asset \"Sleds/Missing\" (missing file "},
        {"Cut", R"({"cost": 3,)", "Resources: malformed JSON in the asset \"Sleds/Cut\" ("},
        {"List", "[1, 2]", "holds a list, expected an object"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        log.Clear();
        const std::string path = std::string("Sleds/") + c.name;
        if (c.content)
            Write(path + ".json", *c.content);

        EXPECT_EQ(Resources::Load<SledConfig>(path), nullptr);
        auto errors = Errors();
        // Fatal on purpose, since errors[0] is read next. It also proves that one failure is
        // reported once.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.cause), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find((root / path).string() + ".json"), std::string::npos) << errors[0];

        // Failures are not cached: a repaired file loads on the next call.
        Write(path + ".json", R"({"cost": 4})");
        auto repaired = Resources::Load<SledConfig>(path);
        ASSERT_NE(repaired, nullptr);
        EXPECT_EQ(repaired->cost, 4);
    }

    log.Clear();
    // TryLoad is silent only about an absent file. One that exists but does not parse still logs
    // an error, as the next lines show.
    EXPECT_EQ(Resources::TryLoad<SledConfig>("Sleds/Absent"), nullptr);
    EXPECT_TRUE(log.messages.empty());
    Write("Sleds/Bad.json", "{");
    EXPECT_EQ(Resources::TryLoad<SledConfig>("Sleds/Bad"), nullptr);
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(ResourcesTest, WrongFieldTypesWarnAndKeepDefaults)
{
    // Each bad field tests another level: a plain field, a field inside a list element and a list
    // of the wrong length. The valid "maxSpeed" shows that the rest is still read.
    Write("Sleds/Odd.json",
          R"({"cost": "ten", "maxSpeed": 30, "wheels": [{"radius": true}], "tint": [1, 0]})");

    auto sled = Resources::Load<SledConfig>("Sleds/Odd");
    ASSERT_NE(sled, nullptr);
    EXPECT_EQ(sled->cost, 10);
    EXPECT_FLOAT_EQ(sled->maxSpeed, 30.0f);
    EXPECT_EQ(sled->tint, Color::white);
    // The list keeps its element although a field in it failed. The bad "radius" falls back to 0.3
    // within that Wheel, and the failure does not spread to "wheels".
    ASSERT_EQ(sled->wheels.size(), 1u);
    EXPECT_FLOAT_EQ(sled->wheels[0].radius, 0.3f);

    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "Resources: \"Sleds/Odd\" field \"cost\": expected a whole number, "
                             "found a string; the default is kept"));
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "Resources: \"Sleds/Odd\" field \"wheels[0].radius\": expected a "
                             "number, found a boolean; the default is kept"));
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "Resources: \"Sleds/Odd\" field \"tint\": expected a list of 3 to 4 "
                             "numbers, found 2 elements; the default is kept"));
    // Three bad fields, three warnings: none is reported twice, and no enclosing field adds its
    // own.
    EXPECT_EQ(log.Count(LogType::Warning), 3u);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST_F(ResourcesTest, PathsThatLeaveTheRootAreRejected)
{
    // These files really exist beside the root, so a path that climbed out would find something to
    // load. A null result therefore cannot be put down to a missing file.
    std::ofstream(dataDir / "secret.json") << R"({"cost": 666})";
    std::ofstream(dataDir / "secret.txt") << "secret";

    // "Sleds/../../secret" goes down one folder and up two, so it ends above the root although it
    // starts inside it. The backslash form must count as a parent step on every platform.
    for (const char* path :
         {"../secret", "Sleds/../../secret", "..\\secret", "/etc/passwd", "C:/secret", "", "./"})
    {
        SCOPED_TRACE(path);
        log.Clear();
        EXPECT_EQ(Resources::Load<SledConfig>(path), nullptr);
        EXPECT_EQ(Resources::LoadText(path), nullptr);
        auto errors = Errors();
        // One error from Load and one from LoadText.
        ASSERT_EQ(errors.size(), 2u);
        // rfind with position 0 matches only at the start, so this is a prefix test. The message
        // quotes the path as the caller gave it, not a normalized form.
        EXPECT_EQ(errors[0].rfind("Resources: rejected the path \"" + std::string(path) + "\": ", 0), 0u)
            << errors[0];
    }
    EXPECT_EQ(Resources::NormalizePath("a//./b\\c"), "a/b/c");
}

TEST_F(ResourcesTest, TextAssetsResolveExtensionsAndAreShared)
{
    // Two files share the stem "Levels", so the search order decides which one a path without an
    // extension gets.
    Write("Data/Levels.tsv", "id\tname\r\n1\tHill\r\n");
    Write("Data/Levels.json", "{}");
    Write("Notes/readme.md", "# notes");

    auto table = Resources::LoadText("Data/Levels");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->name(), "Levels");
    // .json precedes .tsv in the search order.
    EXPECT_EQ(table->text(), "{}");
    EXPECT_EQ(Resources::LoadText("Data/Levels"), table);

    // A full file name bypasses the search order and picks the .tsv file even though "Data/Levels"
    // already gave the .json one. The text keeps its \r\n line ends.
    auto exact = Resources::LoadText("Data/Levels.tsv");
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(exact->text(), "id\tname\r\n1\tHill\r\n");
    ASSERT_NE(Resources::LoadText("Notes/readme.md"), nullptr);

    EXPECT_EQ(Resources::LoadText("Data/Missing"), nullptr);
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Resources: no text asset \"Data/Missing\"", 0), 0u) << errors[0];
}

TEST_F(ResourcesTest, LoadAllReadsOneFolderInNameOrder)
{
    Write("Skins/2_Fox.json", R"({"cost": 2})");
    Write("Skins/10_Owl.json", R"({"cost": 10})");
    Write("Skins/1_Cat.json", R"({"cost": 1})");
    Write("Skins/broken.json", "{");
    Write("Skins/readme.txt", "not an asset");
    Write("Skins/hard/3_Yak.json", R"({"cost": 3})");

    auto skins = Resources::LoadAll<SledConfig>("Skins");
    std::vector<std::string> names;
    for (const auto& skin : skins)
        names.push_back(skin.name);
    // Names sort as text, not as numbers: "10_Owl" comes before "1_Cat" because '0' sorts before
    // '_'. The broken file, the .txt file and the subfolder's asset are left out.
    EXPECT_EQ(names, (std::vector<std::string>{"10_Owl", "1_Cat", "2_Fox"}));
    // A folder load and a single load share instances.
    EXPECT_EQ(skins[1].asset, Resources::Load<SledConfig>("Skins/1_Cat"));
    // The one error comes from broken.json, which does not stop the other assets from loading.
    EXPECT_EQ(Errors().size(), 1u);

    ASSERT_EQ(Resources::LoadAll<SledConfig>("Skins/hard").size(), 1u);
    EXPECT_TRUE(Resources::LoadAll<SledConfig>("Nowhere").empty());
    // The second error comes from the folder that does not exist; loading "Skins/hard" added none.
    EXPECT_EQ(Errors().size(), 2u);
}

TEST_F(ResourcesTest, AssetsNamingOtherAssetsShareThemAndCirclesEnd)
{
    Write("Wheels/Big.json", R"({"radius": 0.9})");
    Write("Sleds/Big.json", R"({"spare": "Wheels/Big"})");
    auto sled = Resources::Load<SledConfig>("Sleds/Big");
    ASSERT_NE(sled, nullptr);
    EXPECT_EQ(sled->spare, Resources::Load<Wheel>("Wheels/Big"));

    Write("Links/A.json", R"({"id": 1, "next": "Links/B"})");
    Write("Links/B.json", R"({"id": 2, "next": "Links/A"})");
    auto a = Resources::Load<Link>("Links/A");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->next, nullptr);
    EXPECT_EQ(a->next->id, 2);
    // Loading A asks for B, and B asks for A while A is still being read. That inner request
    // yields null and logs the error, so the chain ends at B and both outer loads still succeed.
    EXPECT_EQ(a->next->next, nullptr);
    EXPECT_TRUE(
        log.Contains(LogType::Error,
                     "Resources: the asset \"Links/A\" refers back to itself through the assets it names"));
}

TEST_F(ResourcesTest, RootComesFromSetRootThenEnvironmentThenDefault)
{
    // Drops the root that SetUp chose, so that the environment and the default come into play.
    ResetAllStatics();
    Debug::SetConsoleOutput(false);
    ::unsetenv("ENGINE_TESTS_RESOURCES_DIR");
    // Joins the last folder name and its parent's, in that order, so a root ending in
    // assets/resources reads "resources/assets". Normalizing first removes any ".." steps that
    // would disturb the names.
    EXPECT_EQ(Resources::root().lexically_normal().filename().string() + "/" +
                  Resources::root().lexically_normal().parent_path().filename().string(),
              "resources/assets");

    ::setenv("ENGINE_TESTS_RESOURCES_DIR", root.c_str(), 1);
    Write("Sleds/Env.json", R"({"cost": 5})");
    auto fromEnvironment = Resources::Load<SledConfig>("Sleds/Env");
    ::unsetenv("ENGINE_TESTS_RESOURCES_DIR");
    ASSERT_NE(fromEnvironment, nullptr);
    EXPECT_EQ(fromEnvironment->cost, 5);

    Resources::SetRoot(dataDir);
    EXPECT_EQ(Resources::root(), dataDir);
    // The file lies under dataDir/resources, not directly under dataDir. Null here also shows that
    // an asset loaded from the former root is not handed out once the root has changed.
    EXPECT_EQ(Resources::Load<SledConfig>("Sleds/Env"), nullptr);
}

TEST_F(ResourcesTest, RootFollowsTheProductIdentity)
{
    ProductIdentity identity;
    identity.resourcesDirVariable = "TESTER_RESOURCES_DIR";
    identity.defaultResourcesDir = dataDir / "shipped";
    // Must stay alive for the whole test, since both the variable name and the default folder used
    // below come from it.
    const ScopedProductIdentity scoped(identity);
    ResetAllStatics(); // drops SetRoot; the identity stays
    Debug::SetConsoleOutput(false);
    std::filesystem::create_directories(dataDir / "shipped" / "Sleds");
    std::ofstream(dataDir / "shipped" / "Sleds" / "Shipped.json") << R"({"cost": 7})";

    ::setenv("ENGINE_TESTS_RESOURCES_DIR", root.c_str(), 1); // not the identity's variable
    EXPECT_EQ(Resources::root(), dataDir / "shipped");
    auto shipped = Resources::Load<SledConfig>("Sleds/Shipped");
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(shipped->cost, 7);
    ::unsetenv("ENGINE_TESTS_RESOURCES_DIR");

    ::setenv("TESTER_RESOURCES_DIR", root.c_str(), 1);
    // There is no reset since the earlier root() call, so the variable is looked up again and not
    // remembered from first use.
    EXPECT_EQ(Resources::root(), root);
    ::unsetenv("TESTER_RESOURCES_DIR");
}

TEST_F(ResourcesTest, AsynchronousLoadsCompleteInALaterFrameWithTheSharedInstance)
{
    Write("Sleds/Fast.json", R"({"cost": 250})");
    Write("Data/Levels.tsv", "id\tname\n");

    Task<std::shared_ptr<SledConfig>> sled = Resources::LoadAsync<SledConfig>("Sleds/Fast");
    Task<std::shared_ptr<const TextAsset>> table = Resources::LoadTextAsync("Data/Levels");
    EXPECT_FALSE(sled.IsCompleted()) << "never inside the call";
    EXPECT_FALSE(table.IsCompleted());
    Write("Sleds/Fast.json", R"({"cost": 7})"); // read when the task completes, not at the call

    Frames(1);
    ASSERT_EQ(sled.Status(), TaskStatus::Succeeded);
    ASSERT_NE(sled.Result(), nullptr);
    EXPECT_EQ(sled.Result()->cost, 7);
    // The synchronous call comes second and must find what the asynchronous one stored, so both
    // use the same set of loaded assets.
    EXPECT_EQ(sled.Result(), Resources::Load<SledConfig>("Sleds/Fast")) << "the shared instance";
    ASSERT_EQ(table.Status(), TaskStatus::Succeeded);
    ASSERT_NE(table.Result(), nullptr);
    EXPECT_EQ(table.Result(), Resources::LoadText("Data/Levels"));

    // Already loaded: still a later frame, and the same instance.
    Task<std::shared_ptr<SledConfig>> again = Resources::LoadAsync<SledConfig>("Sleds/Fast");
    EXPECT_FALSE(again.IsCompleted());
    Frames(1);
    EXPECT_EQ(again.Result(), sled.Result());
    EXPECT_TRUE(log.messages.empty());
}

TEST_F(ResourcesTest, AnAsynchronousLoadOfAMissingAssetYieldsNullWithTheError)
{
    Task<std::shared_ptr<SledConfig>> sled = Resources::LoadAsync<SledConfig>("Sleds/Missing");
    Task<std::shared_ptr<const TextAsset>> text = Resources::LoadTextAsync("Data/Missing");
    Frames(1);
    ASSERT_EQ(sled.Status(), TaskStatus::Succeeded) << "as Load: no fault, a null asset";
    EXPECT_EQ(sled.Result(), nullptr);
    ASSERT_EQ(text.Status(), TaskStatus::Succeeded);
    EXPECT_EQ(text.Result(), nullptr);
    // The errors are compared by position, so this also fixes that the two loads finish in the
    // order they were started.
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("Resources: no asset \"Sleds/Missing\" (missing file ", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind("Resources: no text asset \"Data/Missing\"", 0), 0u) << errors[1];
}

TEST_F(ResourcesTest, ACancelledAsynchronousLoadReadsNothing)
{
    CancellationTokenSource source;
    // The path is missing on purpose: any attempt to read it would log an error, so an empty error
    // list proves that the file was not looked for.
    Task<std::shared_ptr<SledConfig>> sled =
        Resources::LoadAsync<SledConfig>("Sleds/Missing", source.Token());
    source.Cancel();
    Frames(2);
    EXPECT_EQ(sled.Status(), TaskStatus::Cancelled);
    EXPECT_TRUE(Errors().empty());
}

}
}
