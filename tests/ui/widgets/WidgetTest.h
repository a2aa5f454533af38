#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/AudioClipAsset.h"
#include "tests/support/game/GameTest.h"

namespace snowsling::tests
{

/// A 1080 x 1920 screen-space canvas, with the game's haptics and sounds switched on and
/// recorded: HapticCalls() lists the pulses the platform was asked for, PlayedClips() the clips
/// that started (a sound starts one frame after it is asked for).
class WidgetTest : public LoggedGameTest
{
protected:
    void SetUp() override;

    /// An inactive node under the canvas (so editor data can be set before it wakes), centred,
    /// `size` big, with an Image to catch the pointer.
    engine::GameObject& Node(const std::string& name, engine::Vector2 size = {200.0f, 100.0f});
    /// A sound of one clip named `clip`.
    static std::shared_ptr<AudioClipAsset> Sound(const std::string& clip);

    static std::vector<std::string> HapticCalls();
    static std::vector<std::string> PlayedClips();
    static void ClearFeedback();

    engine::GameObject* canvas = nullptr;
};

}
