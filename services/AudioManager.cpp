/*
 * Plays sounds on audio sources that are pooled and reused, and passes bus volumes on to the
 * loaded configuration. Initialize has to run first: it builds the template, loads the settings
 * and creates the pool, whose existence marks the manager as ready. A sound then takes an item
 * from the pool, gets its settings from the asset, and carries a callback that puts the item back.
 * Sounds for interface elements go the same way and are positioned afterwards. All of this shares
 * one process-wide state, whose reset destroys the objects and lets Initialize build them again.
 */
#include "services/AudioManager.h"

#include <cmath>
#include <memory>
#include <utility>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/core/text/Format.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "services/AudioClipAsset.h"
#include "services/AudioManagerConfig.h"
#include "services/AudioSourcePoolable.h"

namespace snowsling
{

namespace
{

using ItemPool = engine::ObjectPool<engine::Ref<AudioSourcePoolable>>;

// Scene objects are held through engine::Ref because they can be destroyed from outside; the
// configuration and the pool are owned here.
struct AudioManagerState
{
    engine::Template itemTemplate;
    /// The inactive template object in the kept-across-loads scene. The engine has no hide flags:
    /// it is found by searches that include inactive objects.
    engine::Ref<engine::GameObject> templateObject;
    engine::Ref<engine::Transform> poolTransform;
    engine::Ref<engine::AudioListener> listener;
    std::shared_ptr<AudioManagerConfig> config;
    // Doubles as the initialized flag: null means that Play refuses and Initialize still has work
    // to do.
    std::unique_ptr<ItemPool> pool;
};

engine::ProcessState<AudioManagerState> g_state{[](AudioManagerState& state) {
    // Sources point at groups of the config's mixer: unhook them before the mixer can go.
    if (engine::Transform* root = state.poolTransform.TryGet())
    {
        for (engine::AudioSource* source :
             root->gameObject().GetComponentsInChildren<engine::AudioSource>(true))
            source->SetOutputAudioMixerGroup(nullptr);
        engine::Object::Destroy(root->gameObject());
    }
    if (engine::GameObject* templateObject = state.templateObject.TryGet())
        engine::Object::Destroy(templateObject);
    // Drops the configuration and the pool last, after the sources have let go of their mixer
    // groups. The null pool then makes late release callbacks do nothing.
    state = AudioManagerState{};
}};

void BuildItem(engine::GameObject& root)
{
    // Inactive before anything is added, so nothing wakes until the pool hands the item out.
    root.SetActive(false);
    // The source must exist before the poolable component, whose Init receives it.
    auto& source = root.AddComponent<engine::AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetLoop(false);
    root.AddComponent<AudioSourcePoolable>().Init(source);
}

// Creates the root on demand, so a root that was destroyed is replaced the next time an item is
// created.
engine::Transform& PoolRoot()
{
    if (engine::Transform* root = g_state->poolTransform.TryGetAlive())
        return *root;
    engine::GameObject& root = engine::GameObject::Create("audio_source_pool");
    // Items are children of this root, so keeping it across scene loads keeps them too.
    engine::SceneManager::DontDestroyOnLoad(root);
    g_state->poolTransform = &root.transform();
    return root.transform();
}

engine::Ref<AudioSourcePoolable> CreateItem()
{
    engine::GameObject& item = engine::Instantiate(g_state->itemTemplate, &PoolRoot());
    return item.GetComponent<AudioSourcePoolable>();
}

/// A pooled item that is whole. Items destroyed behind the pool's back (with their source or
/// the pool root) are dropped and replaced.
AudioSourcePoolable& TakeItem()
{
    while (true)
    {
        // The pool stores references, not objects, so an entry it hands out may point to an item
        // that has been destroyed.
        AudioSourcePoolable* item = g_state->pool->Get().TryGetAlive();
        if (item != nullptr && item->AudioSource() != nullptr)
            return *item;
        // An item that lost only its source is still alive under the root and has to be destroyed
        // here, since it is not given back to the pool.
        if (item != nullptr)
            engine::Object::Destroy(item->gameObject());
    }
}

engine::AudioListener* RefreshListener()
{
    engine::AudioListener* listener = g_state->listener.TryGetAlive();
    // The cached listener is kept while it is usable, which spares a scene search for each
    // interface sound. A disabled or inactive one is looked up again, as another may have taken
    // over.
    if (listener == nullptr || !listener->gameObject().activeInHierarchy() || !listener->enabled())
    {
        listener = engine::AudioListener::active();
        if (listener == nullptr)
            listener = engine::FindObjectOfType<engine::AudioListener>();
        // May store null when the scene has no listener; the next call then searches again.
        g_state->listener = listener;
    }
    return listener;
}

/// Where the element sits on its canvas, as a point of the unit disc: (±1, 0) at the side edges.
engine::Vector2 StereoPoint(const engine::Canvas& canvas, const engine::RectTransform& target)
{
    const engine::RectTransform& canvasRect = canvas.rectTransform();
    const engine::Rect rect = canvasRect.rect();
    // Going through world space and back gives the element's pivot in the canvas's own units,
    // whatever lies between the two in the hierarchy.
    const engine::Vector3 p = canvasRect.InverseTransformPoint(target.TransformPoint(engine::Vector3::zero));
    // On a canvas 1920 wide and 1080 high, an element at (480, 270) gives (0.5, 0.5). A side
    // without extent gives 0 instead of a division by zero.
    engine::Vector2 point{rect.width > 0.0f ? p.x / (rect.width / 2.0f) : 0.0f,
                          rect.height > 0.0f ? p.y / (rect.height / 2.0f) : 0.0f};
    // Comparing the square avoids a root for points already inside the disc. A corner gives (1, 1)
    // with square 2, and is scaled back to about (0.71, 0.71), which keeps its direction.
    const float lengthSquared = point.x * point.x + point.y * point.y;
    if (lengthSquared > 1.0f)
    {
        const float length = std::sqrt(lengthSquared);
        point = {point.x / length, point.y / length};
    }
    return point;
}

}

void AudioManager::Initialize()
{
    AudioManagerState& state = *g_state;
    if (state.pool)
        return;

    // The template must be in the state before the pool can create anything, because CreateItem
    // instantiates it from there.
    state.itemTemplate = engine::Template("audio_source_poolable", &BuildItem);
    engine::GameObject& templateObject = engine::GameObject::Create("audio_source_poolable");
    state.itemTemplate.Build(templateObject);
    engine::SceneManager::DontDestroyOnLoad(templateObject);
    state.templateObject = &templateObject;

    state.config = engine::Resources::TryLoad<AudioManagerConfig>(CONFIG_PATH);
    if (!state.config)
        engine::Debug::LogError(engine::Format(
            "[AudioManager] The audio settings {0} did not load: sounds play through no mixer group and the "
            "volumes stay as they are",
            engine::Quoted(CONFIG_PATH)));

    // Makes the root exist from the start; the result is not needed, as CreateItem asks for the
    // root again for each item.
    PoolRoot();
    engine::PoolCallbacks<engine::Ref<AudioSourcePoolable>> callbacks;
    callbacks.create = &CreateItem;
    state.pool = std::make_unique<ItemPool>(std::move(callbacks), true, 10, 10000);
}

bool AudioManager::IsInitialized()
{
    return g_state->pool != nullptr;
}

engine::AudioSource* AudioManager::Play(AudioClipAsset* clip)
{
    if (clip == nullptr)
    {
        engine::Debug::LogError("No clip to play.");
        return nullptr;
    }
    // Without this check TakeItem would dereference a null pool.
    if (!g_state->pool)
    {
        engine::Debug::LogError("[AudioManager] Play before Initialize: the sound is not played");
        return nullptr;
    }

    AudioSourcePoolable& item = TakeItem();
    engine::AudioSource& source = *item.AudioSource();
    // A reused source still carries the previous sound's values and any changes its caller made,
    // so each setting below is written again, including those that are the same for all sounds.
    source.SetOutputAudioMixerGroup(g_state->config ? g_state->config->GetGroup(clip->OutputGroup()).Group
                                                    : nullptr);
    // This draws the clip and moves the asset's remembered index on, so it must happen once per
    // sound.
    source.SetClip(clip->AudioClip());
    source.SetPitch(clip->Pitch());
    source.SetVolume(clip->Volume());
    source.SetPlayOnAwake(false);
    source.SetLoop(false);
    source.SetSpatialBlend(clip->SpatialBlend());
    source.SetPanStereo(clip->StereoPan());
    source.SetMinDistance(clip->Distance().min);
    source.SetMaxDistance(clip->Distance().max);
    source.SetRolloffMode(engine::AudioRolloffMode::Linear);

    // The callback holds a reference that can tell when the item is gone, not a bare pointer. It
    // tests the pool because a reset may have removed it since the sound began.
    item.Play([handle = engine::Ref<AudioSourcePoolable>(&item)] {
        if (g_state->pool)
            g_state->pool->Release(handle);
    });
    return &source;
}

engine::AudioSource* AudioManager::PlayOnUI(AudioClipAsset* clip, engine::RectTransform& targetRect)
{
    // Play reports both cases with its own error and returns null, so no message is needed here.
    if (clip == nullptr || !IsInitialized())
        return Play(clip);
    engine::AudioListener* listener = RefreshListener();
    const engine::Canvas* canvas = targetRect.canvas();
    if (canvas != nullptr && canvas->renderMode() == engine::RenderMode::WorldSpace)
    {
        // Interface nodes do not move their Transform; the rect's pivot is its 3D point.
        const engine::Vector3 position = targetRect.TransformPoint(engine::Vector3::zero);
        engine::AudioSource* source = Play(clip);
        if (source != nullptr)
            source->transform().SetPosition(position);
        return source;
    }
    // An element without a canvas counts as centred, which puts the sound at the listener itself.
    const engine::Vector2 point =
        canvas != nullptr ? StereoPoint(*canvas, targetRect) : engine::Vector2::zero;
    engine::AudioSource* source = Play(clip);
    if (source == nullptr)
        return nullptr;
    const engine::Vector3 local{point.x, point.y, 0.0f};
    // The local point turns with the listener, so left on the canvas stays left of the listener.
    // Without a listener the same numbers serve as a world position.
    source->transform().SetPosition(listener != nullptr ? listener->transform().TransformPoint(local)
                                                        : local);
    return source;
}

void AudioManager::SetMasterVolume(float volume, float duration, float delay)
{
    // Refusing bad values, clamping and ramping are left to the bus, here and in the three setters
    // below.
    if (g_state->config)
        g_state->config->MasterMixer.SetVolume(volume, duration, delay);
}

void AudioManager::SetMusicVolume(float volume, float duration, float delay)
{
    if (g_state->config)
        g_state->config->MusicMixer.SetVolume(volume, duration, delay);
}

void AudioManager::SetSoundVolume(float volume, float duration, float delay)
{
    if (g_state->config)
        g_state->config->SFXMixer.SetVolume(volume, duration, delay);
}

void AudioManager::SetAmbientVolume(float volume, float duration, float delay)
{
    if (g_state->config)
        g_state->config->AmbientMixer.SetVolume(volume, duration, delay);
}

AudioManagerConfig* AudioManager::Config()
{
    // The state keeps ownership, so the pointer is good only until the next reset.
    return g_state->config.get();
}

void AudioManager::ResetForTests()
{
    g_state.ResetNow();
}

}
