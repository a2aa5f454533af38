/*
 * Connects input actions, looked up by path, to signals and event objects. The Bind overloads all
 * go through BindNotices and differ only in how they read the value and where they send it. Their
 * handlers hold the target by reference, while the returned binding owns the connections, so
 * dropping it silences the target.
 */
#include "gameplay/input/PlayerInputExtensions.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/text/Format.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/math/Mathf.h"
#include "gameplay/input/ButtonEvents.h"
#include "gameplay/input/StickEvents.h"

namespace snowsling
{

namespace
{

using Context = engine::InputAction::CallbackContext;

// Puts the same handler on both notices, so a target needs no separate code for the end of an
// action: the cancel arrives as one more value.
template <typename Handler>
PlayerInputBinding BindNotices(engine::InputActionAsset& playerInput, std::string_view actionPath,
                               Handler handler)
{
    engine::InputAction* action = playerInput.FindAction(actionPath);
    if (action == nullptr)
    {
        engine::Debug::LogError(
            engine::Format("[PlayerInputExtensions] no input action '{0}' in '{1}'; not bound",
                           std::string(actionPath), playerInput.name()));
        // An empty binding lets the caller carry on with its other actions; IsBound() tells the
        // two outcomes apart.
        return {};
    }
    return {action->performed().Connect(handler), action->canceled().Connect(handler)};
}

}

PlayerInputBinding PlayerInputExtensions::Bind(engine::InputActionAsset& playerInput,
                                               std::string_view actionPath, engine::Signal<bool>& target)
{
    // A press past the press point invokes the signal with true, and the cancel, which carries
    // zero, invokes it with false.
    return BindNotices(playerInput, actionPath,
                       [&target](const Context& context) { target.Invoke(context.ReadValueAsButton()); });
}

PlayerInputBinding PlayerInputExtensions::Bind(engine::InputActionAsset& playerInput,
                                               std::string_view actionPath, ButtonEvents& target)
{
    // Goes through SetValue rather than a signal, so that OnPressed or OnReleased follows
    // OnUpdated.
    return BindNotices(playerInput, actionPath,
                       [&target](const Context& context) { target.SetValue(context.ReadValueAsButton()); });
}

PlayerInputBinding PlayerInputExtensions::Bind(engine::InputActionAsset& playerInput,
                                               std::string_view actionPath, StickEvents& target)
{
    // The cancel's zero vector reaches SetValue too, which is how the stick returns to centre when
    // the device lets go.
    return BindNotices(playerInput, actionPath, [&target](const Context& context) {
        target.SetValue(context.ReadValue<engine::Vector2>());
    });
}

PlayerInputBinding PlayerInputExtensions::Bind(engine::InputActionAsset& playerInput,
                                               std::string_view actionPath, engine::Signal<float>& target)
{
    // Passes on the raw number, with no press point applied.
    return BindNotices(playerInput, actionPath,
                       [&target](const Context& context) { target.Invoke(context.ReadValue<float>()); });
}

PlayerInputBinding PlayerInputExtensions::Bind(engine::InputActionAsset& playerInput,
                                               std::string_view actionPath,
                                               engine::Signal<engine::Vector2>& target)
{
    return BindNotices(playerInput, actionPath, [&target](const Context& context) {
        target.Invoke(context.ReadValue<engine::Vector2>());
    });
}

bool PlayerInputExtensions::IsZero(engine::Vector2 value)
{
    // Testing the length covers both components at once: (1, -1) sums to 0, but its length is
    // about 1.41, so it is not zero.
    return engine::Mathf::Approximately(0.0f, value.magnitude());
}

}
