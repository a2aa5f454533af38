#pragma once

#include <string>

#include "events/GameState.h"

namespace engine
{
class Button;
class GameObject;
class Image;
class Scene;
class Text;
}

namespace snowsling
{

class OnScreenStick;
class PopupManager;
class ShadowScreen;
class TransitionManager;
class TweenWindow;
class UIManager;

/// The game scene's interface, built in code: how each screen looks (its rectangles, images,
/// texts and buttons) lives here, one builder per screen; what it does lives in its
/// components. Every builder adds to a parent and returns what the scene wires.
///
/// Layout under the given root (the interface's scope object):
///   Canvas (reference resolution 1080 × 1920, UIManager)
///     Stick                                              the on-screen stick, under everything
///     MenuUI, SlingshotUI, GameUI, GameOverUI, ShopUI    the state windows, in that order
///     LevelUpText, OutOfTicketsWindow                    independent windows
///     PopupManager (its Dim first)                       the popup layer
///     Transition                                         the wipe, drawn over everything
/// and, as a root of its own (it survives scene changes), ShadowScreen with its Content.
struct GameScreens
{
    /// What the scene and the scopes need of the built interface.
    struct Built
    {
        UIManager* uiManager = nullptr;
        PopupManager* popupManager = nullptr;
        TransitionManager* transitionManager = nullptr;
        ShadowScreen* shadowScreen = nullptr;
        /// Needs the input manager (injected by the interface's scope).
        OnScreenStick* stick = nullptr;
    };

    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;

    /// The whole interface under `root`, plus the dimming layer as a root of `root`'s scene.
    /// Call inside a creation batch, so that nothing wakes before the tree is complete.
    static Built Build(engine::GameObject& root);

    static engine::GameObject& BuildCanvas(engine::GameObject& parent);
    /// The floating stick over the whole screen: a finger anywhere aims the slingshot and steers.
    static OnScreenStick& BuildStick(engine::GameObject& parent);
    /// A state window's shell: a full-screen window named `name`, shown in `state`.
    static TweenWindow& BuildStateWindow(engine::GameObject& parent, std::string name, GameState state);
    static TweenWindow& BuildMenu(engine::GameObject& parent, UIManager& uiManager);
    static TweenWindow& BuildSlingshotDisplay(engine::GameObject& parent);
    static TweenWindow& BuildInRunDisplay(engine::GameObject& parent, UIManager& uiManager);
    static TweenWindow& BuildGameOverHub(engine::GameObject& parent, UIManager& uiManager);
    static TweenWindow& BuildShop(engine::GameObject& parent);
    static engine::Text& BuildLevelUpCaption(engine::GameObject& parent);
    static TweenWindow& BuildOutOfTicketsWindow(engine::GameObject& parent);
    static PopupManager& BuildPopupLayer(engine::GameObject& parent);
    static TransitionManager& BuildTransition(engine::GameObject& parent);
    static ShadowScreen& BuildShadowScreen(engine::Scene& scene);
    /// A labelled button named `name`, centred `fromBottom` canvas units above its parent's
    /// bottom edge.
    static engine::Button& BuildButton(engine::GameObject& parent, std::string name, std::string label,
                                       float fromBottom);
};

}
