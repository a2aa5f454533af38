/*
 * Builds the game scene's widget tree and returns pointers to the parts that others wire up. Build
 * calls one builder per screen; each adds its nodes under the canvas, while the helpers at the top
 * create, place and label single nodes. Siblings lie over each other in creation order, so moving
 * a call in Build changes both what is drawn on top and what receives a touch. Button handlers
 * capture their manager or window by reference, so that component has to live as long as the
 * button does.
 */
#include "ui/root/GameScreens.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMaterial.h"
#include "gameplay/input/OnScreenStick.h"
#include "ui/root/ShadowScreen.h"
#include "ui/root/TransitionManager.h"
#include "ui/root/UIManager.h"
#include "ui/windows/PopupManager.h"
#include "ui/windows/TweenWindow.h"

namespace snowsling
{

namespace
{

// BuildCanvas sets no sorting order, so this value alone places the shadow layer relative to the
// main canvas.
constexpr int kShadowScreenSortingOrder = 10;
// Opaque on purpose for the shadow layer: its visible strength comes from the opacity group that
// ShadowScreen fades, so a lower alpha here would multiply with that one.
const engine::Color kDimColor{0.0f, 0.0f, 0.0f, 1.0f};
const engine::Color kPanelColor{0.08f, 0.12f, 0.22f, 0.9f};
const engine::Color kButtonColor{1.0f, 0.62f, 0.1f, 1.0f};
const engine::Color kStickRingColor{1.0f, 1.0f, 1.0f, 0.35f};
const engine::Color kStickKnobColor{1.0f, 1.0f, 1.0f, 0.8f};
// Canvas units: the range is half of it.
constexpr float kStickRingSize = 300.0f;

engine::GameObject& CreateNode(engine::GameObject& parent, std::string name)
{
    // The new node becomes the parent's latest child and so lies over the siblings made before it.
    engine::GameObject& node = engine::GameObject::Create(std::move(name), &parent.transform());
    engine::RectTransform::Of(node);
    return node;
}

void Stretch(engine::GameObject& node)
{
    // With the anchors on opposite corners, the size delta is added to the parent's size. Zero
    // therefore means exactly the parent's rectangle, and the node follows when the canvas changes
    // size.
    engine::RectTransform& rect = engine::RectTransform::Of(node);
    rect.SetAnchorMin(engine::Vector2(0.0f, 0.0f));
    rect.SetAnchorMax(engine::Vector2(1.0f, 1.0f));
    rect.SetSizeDelta(engine::Vector2(0.0f, 0.0f));
    rect.SetAnchoredPosition(engine::Vector2(0.0f, 0.0f));
}

// A box of `size` whose centre sits `fromBottom` above the parent's bottom edge.
void PlaceAtBottom(engine::GameObject& node, engine::Vector2 size, float fromBottom)
{
    engine::RectTransform& rect = engine::RectTransform::Of(node);
    // Both anchors share the bottom centre point, so the size delta is the full size and the
    // position is an offset from that point. A button 140 high placed at 420 covers 350 to 490.
    rect.SetAnchorMin(engine::Vector2(0.5f, 0.0f));
    rect.SetAnchorMax(engine::Vector2(0.5f, 0.0f));
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(engine::Vector2(0.0f, fromBottom));
}

engine::Text& AddLabel(engine::GameObject& node, std::string text, float fontSize)
{
    engine::Text& label = node.AddComponent<engine::Text>();
    label.SetText(std::move(text));
    label.SetFontSize(fontSize);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    // A label lies over the image of its button; without raycasts the touch goes to that image
    // instead.
    label.SetRaycastTarget(false);
    return label;
}

// Every window gets its opacity group at once, so the interface's inspection sees it from the
// start, and starts hidden: the interface root shows the state's windows, whoever owns an
// independent one shows it, and nothing fades out at start-up that was never meant to be seen.
TweenWindow& AddWindow(engine::GameObject& node, GameState state)
{
    node.AddComponent<engine::CanvasGroup>().SetAlpha(0.0f);
    TweenWindow& window = node.AddComponent<TweenWindow>();
    // The state decides who drives the window: GameState::None is passed for the independent ones,
    // which UIManager does not collect.
    window.SetState(state);
    node.SetActive(false);
    return window;
}

}

GameScreens::Built GameScreens::Build(engine::GameObject& root)
{
    Built built;
    engine::GameObject& canvas = BuildCanvas(root);
    // UIManager looks for its windows among the canvas's children when it wakes, and at this point
    // there are none. That is why waking has to wait until the whole tree stands.
    UIManager& uiManager = canvas.AddComponent<UIManager>();
    built.uiManager = &uiManager;
    // First, so every window and button lies over it and takes its own touches.
    built.stick = &BuildStick(canvas);

    // Most returned windows are dropped here because UIManager finds them as direct children of
    // the canvas. Only the slingshot display is kept, since UIManager also hides and shows its
    // object by itself.
    BuildMenu(canvas, uiManager);
    TweenWindow& slingshot = BuildSlingshotDisplay(canvas);
    BuildInRunDisplay(canvas, uiManager);
    BuildGameOverHub(canvas, uiManager);
    BuildShop(canvas);
    // UIManager reads the caption when it wakes and the out-of-tickets window when it is enabled,
    // so both have to be set before either happens.
    uiManager.SetLevelUpText(&BuildLevelUpCaption(canvas));
    uiManager.SetOutOfTicketsWindow(&BuildOutOfTicketsWindow(canvas));
    uiManager.SetSlingshotUI(&slingshot.gameObject());
    // Built after the windows, so popups and their dim lie over them; the transition follows and
    // covers the popups too.
    built.popupManager = &BuildPopupLayer(canvas);
    built.transitionManager = &BuildTransition(canvas);
    // Given the scene rather than the canvas: ShadowScreen keeps itself across scene loads only
    // when its object has no parent.
    built.shadowScreen = &BuildShadowScreen(root.scene());
    return built;
}

OnScreenStick& GameScreens::BuildStick(engine::GameObject& parent)
{
    engine::GameObject& node = CreateNode(parent, "Stick");
    Stretch(node);
    // The whole screen takes the finger; the ring and knob show where it is.
    engine::Image& area = node.AddComponent<engine::Image>();
    // Alpha 0 makes the area invisible, yet it stays a raycast target, unlike the ring and knob,
    // and so receives the touches.
    area.SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    engine::GameObject& ring = CreateNode(node, "Base");
    engine::RectTransform& ringRect = engine::RectTransform::Of(ring);
    // Pinned to the bottom-left corner, so the ring's anchored position is a plain offset from
    // that corner of the screen.
    ringRect.SetAnchorMin(engine::Vector2(0.0f, 0.0f));
    ringRect.SetAnchorMax(engine::Vector2(0.0f, 0.0f));
    ringRect.SetSizeDelta(engine::Vector2(kStickRingSize, kStickRingSize));
    engine::Image& ringImage = ring.AddComponent<engine::Image>();
    ringImage.SetColor(kStickRingColor);
    ringImage.SetRaycastTarget(false);
    // A child of the ring, so the knob moves along with it and its own position is an offset
    // within the ring.
    engine::GameObject& knob = CreateNode(ring, "Knob");
    // 300 × 0.4 gives a knob 120 units across.
    engine::RectTransform::Of(knob).SetSizeDelta(
        engine::Vector2(kStickRingSize * 0.4f, kStickRingSize * 0.4f));
    engine::Image& knobImage = knob.AddComponent<engine::Image>();
    knobImage.SetColor(kStickKnobColor);
    knobImage.SetRaycastTarget(false);

    OnScreenStick& stick = node.AddComponent<OnScreenStick>();
    stick.SetBase(&ringRect);
    stick.SetStick(&engine::RectTransform::Of(knob));
    stick.isFloating = true;
    stick.isClamping = true;
    return stick;
}

engine::GameObject& GameScreens::BuildCanvas(engine::GameObject& parent)
{
    engine::GameObject& node = CreateNode(parent, "Canvas");
    node.AddComponent<engine::Canvas>();
    auto& scaler = node.AddComponent<engine::CanvasScaler>();
    scaler.SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(engine::Vector2(kReferenceWidth, kReferenceHeight));
    // Expand keeps the canvas at least as large as the reference both ways. A 1080 × 2400 screen
    // gives scale 1 and a canvas of 1080 × 2400, so positions chosen for 1080 × 1920 stay on
    // screen.
    scaler.SetScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::Expand);
    return node;
}

TweenWindow& GameScreens::BuildStateWindow(engine::GameObject& parent, std::string name, GameState state)
{
    engine::GameObject& node = CreateNode(parent, std::move(name));
    Stretch(node);
    // The shell comes back already inactive; the callers add their buttons to it while it is
    // hidden.
    return AddWindow(node, state);
}

TweenWindow& GameScreens::BuildMenu(engine::GameObject& parent, UIManager& uiManager)
{
    TweenWindow& window = BuildStateWindow(parent, "MenuUI", GameState::Menu);
    // PLAY covers 350 to 490 above the bottom edge and SHOP 90 to 230, which leaves a gap of 120
    // between them.
    engine::Button& play = BuildButton(window.gameObject(), "PlayButton", "PLAY", 420.0f);
    play.onClick().AddListener([&uiManager] { uiManager.onClickPlay(); });
    engine::Button& shop = BuildButton(window.gameObject(), "ShopButton", "SHOP", 160.0f);
    shop.onClick().AddListener([&uiManager] { uiManager.onClickShop(); });
    return window;
}

TweenWindow& GameScreens::BuildSlingshotDisplay(engine::GameObject& parent)
{
    return BuildStateWindow(parent, "SlingshotUI", GameState::Slingshot);
}

TweenWindow& GameScreens::BuildInRunDisplay(engine::GameObject& parent, UIManager& uiManager)
{
    TweenWindow& window = BuildStateWindow(parent, "GameUI", GameState::Play);
    // Measured from the bottom like every button: it covers 1710 to 1850, so 70 units stay free
    // above it at the reference height. On a taller canvas that gap grows.
    engine::Button& restart = BuildButton(window.gameObject(), "RestartButton", "RESTART", 1780.0f);
    // The argument marks a restart out of a running game; the game-over button uses the overload
    // without it, which passes false.
    restart.onClick().AddListener([&uiManager] { uiManager.onClickRestart(true); });
    return window;
}

TweenWindow& GameScreens::BuildGameOverHub(engine::GameObject& parent, UIManager& uiManager)
{
    TweenWindow& window = BuildStateWindow(parent, "GameOverUI", GameState::GameOver);
    engine::Button& restart = BuildButton(window.gameObject(), "RestartButton", "RESTART", 240.0f);
    restart.onClick().AddListener([&uiManager] { uiManager.onClickRestart(); });
    return window;
}

TweenWindow& GameScreens::BuildShop(engine::GameObject& parent)
{
    return BuildStateWindow(parent, "ShopUI", GameState::Shop);
}

engine::Text& GameScreens::BuildLevelUpCaption(engine::GameObject& parent)
{
    engine::GameObject& node = CreateNode(parent, "LevelUpText");
    PlaceAtBottom(node, engine::Vector2(900.0f, 160.0f), 1300.0f);
    // The window has to sit on the same object as the text, because UIManager finds it by asking
    // the text's object for a TweenWindow.
    AddWindow(node, GameState::None);
    // Empty at first: UIManager fills in the name of the upgrade on each level-up.
    return AddLabel(node, std::string(), 96.0f);
}

TweenWindow& GameScreens::BuildOutOfTicketsWindow(engine::GameObject& parent)
{
    engine::GameObject& node = CreateNode(parent, "OutOfTicketsWindow");
    // 960 is half the reference height, so the panel is centred there and covers 610 to 1310.
    PlaceAtBottom(node, engine::Vector2(860.0f, 700.0f), 960.0f);
    node.AddComponent<engine::Image>().SetColor(kPanelColor);
    TweenWindow& window = AddWindow(node, GameState::None);
    engine::GameObject& message = CreateNode(node, "MessageText");
    // Measured from the panel's bottom edge, not the screen's: the message covers 400 to 560 of
    // the panel's 700, and the button below it 70 to 210.
    PlaceAtBottom(message, engine::Vector2(800.0f, 160.0f), 480.0f);
    AddLabel(message, "OUT OF TICKETS!", 72.0f);
    engine::Button& close = BuildButton(node, "CloseButton", "OK", 140.0f);
    // The button only asks the window to hide; whatever should follow belongs to the listeners of
    // its OnHideBegan.
    close.onClick().AddListener([&window] { window.SetActive(false); });
    return window;
}

PopupManager& GameScreens::BuildPopupLayer(engine::GameObject& parent)
{
    engine::GameObject& node = CreateNode(parent, "PopupManager");
    Stretch(node);
    // Added before the dim is built, because the dim's tap handler captures the manager.
    PopupManager& manager = node.AddComponent<PopupManager>();
    // The dim catches every tap behind the current popup; a tap closes the popup when it allows.
    engine::GameObject& dimNode = CreateNode(node, "Dim");
    Stretch(dimNode);
    engine::Image& dim = dimNode.AddComponent<engine::Image>();
    dim.SetColor(kDimColor);
    dimNode.AddComponent<engine::Button>().onClick().AddListener([&manager] { manager.CloseTop(); });
    manager.SetDim(&dim);
    return manager;
}

TransitionManager& GameScreens::BuildTransition(engine::GameObject& parent)
{
    engine::GameObject& node = CreateNode(parent, "Transition");
    Stretch(node);
    engine::Image& image = node.AddComponent<engine::Image>();
    image.SetColor(engine::Color::white);
    // A picture over the screen, not a wall: taps while it wipes reach the screens below.
    image.SetRaycastTarget(false);
    TransitionManager& transition = node.AddComponent<TransitionManager>();
    engine::UiMaterial material;
    material.SetName("UI/Transition");
    // The material and the target have to be set before the component wakes: Awake puts the one on
    // the other and publishes the image for the static calls.
    transition.SetMaterial(std::move(material));
    transition.SetTarget(&image);
    // The game scene starts covered; the first level load lifts the cover.
    return transition;
}

ShadowScreen& GameScreens::BuildShadowScreen(engine::Scene& scene)
{
    engine::GameObject& root = engine::GameObject::Create("ShadowScreen", scene);
    engine::RectTransform::Of(root);
    engine::Canvas& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetSortingOrder(kShadowScreenSortingOrder);
    // The opacity group goes on a child because ShadowScreen deactivates the group's object while
    // hidden. On the root, that would switch off the ShadowScreen component as well.
    engine::GameObject& content = CreateNode(root, "Content");
    Stretch(content);
    engine::CanvasGroup& group = content.AddComponent<engine::CanvasGroup>();
    content.AddComponent<engine::Image>().SetColor(kDimColor);
    ShadowScreen& screen = root.AddComponent<ShadowScreen>();
    screen.SetContent(&group);
    return screen;
}

engine::Button& GameScreens::BuildButton(engine::GameObject& parent, std::string name, std::string label,
                                         float fromBottom)
{
    engine::GameObject& node = CreateNode(parent, std::move(name));
    // Every button has this size, so two in the same column need centres at least 140 apart to
    // stay clear of each other.
    PlaceAtBottom(node, engine::Vector2(480.0f, 140.0f), fromBottom);
    node.AddComponent<engine::Image>().SetColor(kButtonColor);
    engine::Button& button = node.AddComponent<engine::Button>();
    engine::GameObject& labelNode = CreateNode(node, "Label");
    Stretch(labelNode);
    AddLabel(labelNode, std::move(label), 56.0f);
    return button;
}

}
