/*
 * Builds a canvas for widget tests and reads back what the widgets asked of the haptics and audio
 * back ends. SetUp starts the services first, then the canvas, and empties the recordings last, so
 * a test begins with nothing recorded. HapticCalls and PlayedClips copy from recorders shared by
 * the process and leave them as they are, so a test calls ClearFeedback between steps when it
 * wants only the newest entries.
 */
#include "tests/ui/widgets/WidgetTest.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/RecordingHapticsBackend.h"
#include "foundation/settings/Settings.h"
#include "services/AudioManager.h"
#include "services/HapticFeedback.h"

namespace snowsling::tests
{

void WidgetTest::SetUp()
{
    LoggedGameTest::SetUp();
    Settings::SetHaptic(true);
    HapticFeedback::Init();
    // No mixer settings in the test's resources: sounds play on pooled sources without a group.
    AudioManager::Initialize();
    // Away from time 0, so the haptics' minimum interval has passed.
    Frames(3);
    canvas = &engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    ClearFeedback();
    log->Clear(); // the audio manager's note that the test has no mixer settings
}

engine::GameObject& WidgetTest::Node(const std::string& name, engine::Vector2 size)
{
    engine::GameObject& node = engine::GameObject::Create(name, &canvas->transform());
    // Switched off before the image is added, so no component wakes here; the test activates the
    // node once its data is set.
    node.SetActive(false);
    engine::RectTransform::Of(node).SetSizeDelta(size);
    node.AddComponent<engine::Image>();
    return node;
}

std::shared_ptr<AudioClipAsset> WidgetTest::Sound(const std::string& clip)
{
    auto asset = std::make_shared<AudioClipAsset>();
    asset->_clips.push_back(engine::AudioClip::Create(clip, 0.1f));
    asset->_applyTimeScale = false;
    return asset;
}

std::vector<std::string> WidgetTest::HapticCalls()
{
    std::vector<std::string> calls;
    for (const engine::HapticCall& call : engine::Haptics::recording().calls())
        calls.push_back(call.ToString());
    return calls;
}

std::vector<std::string> WidgetTest::PlayedClips()
{
    std::vector<std::string> clips;
    // Only Play events count, and a clip that starts twice is listed twice, in the order of the
    // events.
    for (const engine::AudioOutputEvent& event : engine::AudioSystem::nullOutput().events())
        if (event.type == engine::AudioOutputEventType::Play)
            clips.push_back(event.clip);
    return clips;
}

void WidgetTest::ClearFeedback()
{
    engine::Haptics::recording().Clear();
    engine::AudioSystem::nullOutput().Clear();
}

}
