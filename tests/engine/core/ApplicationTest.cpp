#include "engine/core/Application.h"

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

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
    void SetUp() override
    {
        EngineTest::SetUp();
        g_notices.clear();
        SceneManager::CreateScene("Test");
    }

    void TearDown() override
    {
        unsetenv("SNOWSLING_DATA_DIR");
        EngineTest::TearDown();
    }
};

TEST_F(ApplicationTest, DataFolderPrecedence)
{
    setenv("SNOWSLING_DATA_DIR", "/tmp/from-env", 1);
    EXPECT_EQ(Application::ResolvePersistentDataPath(std::string("/tmp/from-args")), "/tmp/from-args");
    EXPECT_EQ(Application::ResolvePersistentDataPath(std::nullopt), "/tmp/from-env");
    unsetenv("SNOWSLING_DATA_DIR");
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(Application::ResolvePersistentDataPath(std::nullopt), "/tmp/xdg/snowsling");
    unsetenv("XDG_DATA_HOME");

    Application::SetPersistentDataPath(dataDir / "nested" / "folder");
    EXPECT_TRUE(Application::EnsurePersistentDataPath());
    EXPECT_TRUE(std::filesystem::is_directory(dataDir / "nested" / "folder"));
}

TEST_F(ApplicationTest, NoticesReachActiveBehavioursThenPlainSubscribers)
{
    GameObject::Create("On").AddComponent<NoticeProbe>();
    GameObject& off = GameObject::Create("Off");
    off.AddComponent<NoticeProbe>();
    off.SetActive(false);
    Connection pause = Application::paused().Connect([](bool p) { g_notices.push_back(p ? "signal pause" : "signal resume"); });
    Connection quit = Application::quitting().Connect([] { g_notices.push_back("signal quit"); });

    Application::NotifyFocus(false);
    Application::NotifyPause(true);
    Application::NotifyPause(false);
    EXPECT_FALSE(Application::isFocused());
    Application::Quit();
    EXPECT_TRUE(Application::isQuitRequested());
    Application::Shutdown();
    Application::Shutdown(); // the quit notice goes out once
    EXPECT_EQ(g_notices, (std::vector<std::string>{"blur", "pause", "signal pause", "resume", "signal resume", "quit",
                                                   "signal quit", "destroy", "destroy"}));
    EXPECT_EQ(SceneManager::sceneCount(), 0);
}

}
}
