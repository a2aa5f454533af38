/*
 * Checks how Application picks the folder for persistent data and in what order it hands out
 * pause, focus and quit notices. Folder tests set environment variables, which belong to the whole
 * process, so what a test sets has to be taken back before another test resolves a path. Notice
 * tests let probe components and signal handlers append words to one shared list, then compare the
 * whole list, so a missing, extra or reordered notice fails alike. The fixture empties that list
 * and creates a scene before each test body runs.
 */
#include "engine/core/Application.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/ScopedProductIdentity.h"

namespace engine
{
namespace
{

// Shared by the probes and the signal handlers, so the order of entries is the order of delivery
// across both.
std::vector<std::string> g_notices;

class NoticeProbe final : public Behaviour
{
public:
    void OnApplicationPause(bool paused) override { g_notices.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { g_notices.push_back(focused ? "focus" : "blur"); }
    void OnApplicationQuit() override { g_notices.push_back("quit"); }
    void OnDestroy() override { g_notices.push_back("destroy"); }
};

class ApplicationTest : public tests::EngineTest
{
protected:
    // The base set-up runs first, and the list is emptied before a scene exists, so entries left
    // by an earlier test cannot leak into this one.
    void SetUp() override
    {
        EngineTest::SetUp();
        g_notices.clear();
        SceneManager::CreateScene("Test");
    }

    // Drops the variable even when a test ends early, before the base fixture takes the rest down.
    void TearDown() override
    {
        unsetenv("ENGINE_TESTS_DATA_DIR");
        EngineTest::TearDown();
    }
};

// An explicit argument beats the variable, which beats XDG_DATA_HOME. Each step takes away the
// winner of the step before, so the next source shows through; the XDG result gains the product's
// folder name, while the first two are used as they stand.
TEST_F(ApplicationTest, DataFolderPrecedence)
{
    setenv("ENGINE_TESTS_DATA_DIR", "/tmp/from-env", 1);
    EXPECT_EQ(Application::ResolvePersistentDataPath(std::string("/tmp/from-args")), "/tmp/from-args");
    EXPECT_EQ(Application::ResolvePersistentDataPath(std::nullopt), "/tmp/from-env");
    unsetenv("ENGINE_TESTS_DATA_DIR");
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(Application::ResolvePersistentDataPath(std::nullopt), "/tmp/xdg/engine-tests");
    unsetenv("XDG_DATA_HOME");

    // Two levels are asked for at once, so creating just the last one would not be enough.
    Application::SetPersistentDataPath(dataDir / "nested" / "folder");
    EXPECT_TRUE(Application::EnsurePersistentDataPath());
    EXPECT_TRUE(std::filesystem::is_directory(dataDir / "nested" / "folder"));
}

/// Sets or unsets an environment variable for one scope and puts back what was there.
class ScopedVariable
{
public:
    // The old value is copied into a string before the change, because setenv and unsetenv may
    // invalidate the pointer that getenv returned. A null value means the variable is unset for
    // the scope.
    ScopedVariable(const char* name, const char* value) : _name(name)
    {
        if (const char* old = std::getenv(name))
            _old = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // An empty optional means the variable did not exist, which differs from existing with an
    // empty value, so that case unsets it.
    ~ScopedVariable()
    {
        if (_old)
            setenv(_name.c_str(), _old->c_str(), 1);
        else
            unsetenv(_name.c_str());
    }
    // A copy would restore the variable a second time, at the end of its own lifetime.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string _name;
    std::optional<std::string> _old;
};

TEST_F(ApplicationTest, FoldersAndVariablesFollowTheProductIdentity)
{
    ProductIdentity identity;
    identity.productName = "Tester";
    identity.dataFolderName = "tester";
    identity.dataDirVariable = "TESTER_DATA_DIR";
    const tests::ScopedProductIdentity scoped(identity);
    Application::ResetForTests(); // resets keep the identity
    EXPECT_EQ(Application::productName(), "Tester");

    struct Case
    {
        const char* variable;
        const char* xdg;
        const char* home;
        std::filesystem::path expected;
    };
    // Each row removes one more source, from the named variable down to the working directory.
    // With HOME alone the path gains .local/share, and with nothing set it becomes tester-data
    // under the current directory.
    const Case cases[] = {
        {"/tmp/tester-env", "/tmp/xdg", "/tmp/home", "/tmp/tester-env"},
        {nullptr, "/tmp/xdg", "/tmp/home", "/tmp/xdg/tester"},
        {nullptr, nullptr, "/tmp/home", "/tmp/home/.local/share/tester"},
        {nullptr, nullptr, nullptr, std::filesystem::current_path() / "tester-data"},
    };
    for (const Case& c : cases)
    {
        // These guards end with each pass, so every row starts from the process's own environment;
        // null in a row unsets that variable.
        ScopedVariable variable("TESTER_DATA_DIR", c.variable);
        ScopedVariable xdg("XDG_DATA_HOME", c.xdg);
        ScopedVariable home("HOME", c.home);
        ScopedVariable programVariable("ENGINE_TESTS_DATA_DIR", "/tmp/not-named"); // not the identity's
        EXPECT_EQ(Application::ResolvePersistentDataPath(std::nullopt), c.expected)
            << "variable " << (c.variable ? c.variable : "unset") << ", XDG " << (c.xdg ? c.xdg : "unset")
            << ", HOME " << (c.home ? c.home : "unset");
    }

    identity.dataDirVariable.clear(); // no variable named: the environment is not read
    Application::SetProductIdentity(identity);
    {
        ScopedVariable variable("TESTER_DATA_DIR", "/tmp/tester-env");
        ScopedVariable xdg("XDG_DATA_HOME", "/tmp/xdg");
        EXPECT_EQ(Application::ResolvePersistentDataPath(std::nullopt), "/tmp/xdg/tester");
    }
}

TEST_F(ApplicationTest, NoticesReachActiveBehavioursThenPlainSubscribers)
{
    // Two probes, one on an inactive object: it must stay silent for pause, focus and quit, yet
    // still be destroyed.
    GameObject::Create("On").AddComponent<NoticeProbe>();
    GameObject& off = GameObject::Create("Off");
    off.AddComponent<NoticeProbe>();
    off.SetActive(false);
    Connection pause = Application::paused().Connect(
        [](bool p) { g_notices.push_back(p ? "signal pause" : "signal resume"); });
    Connection quit = Application::quitting().Connect([] { g_notices.push_back("signal quit"); });

    Application::NotifyFocus(false);
    Application::NotifyPause(true);
    Application::NotifyPause(false);
    EXPECT_FALSE(Application::isFocused());
    Application::Quit();
    EXPECT_TRUE(Application::isQuitRequested());
    Application::Shutdown();
    Application::Shutdown(); // the quit notice goes out once
    // One word per notice shows that the inactive probe was skipped, and each signal entry follows
    // the probe's. The two destroy entries at the end are the two probes, active or not, going
    // down with the scene after the quit notices.
    EXPECT_EQ(g_notices, (std::vector<std::string>{"blur", "pause", "signal pause", "resume", "signal resume",
                                                   "quit", "signal quit", "destroy", "destroy"}));
    EXPECT_EQ(SceneManager::sceneCount(), 0);
}

}
}
