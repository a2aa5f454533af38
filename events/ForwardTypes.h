#pragma once

// Types that the events refer to but that later subsystems own. Events hold them as
// raw, non-owning pointers: delivery is synchronous, so a pointer is valid for the
// handler's call; a handler that keeps one past the call must take its own weak
// handle, since the object may be destroyed. Each type must be defined as a class
// directly in the namespace given here (see CATALOGUE.md for the header each one
// belongs in).

namespace engine
{

class AnimationCurve;
class VirtualCamera;

}

namespace snowsling
{

class ChestConfig;
class CollectableAudioSettings;
class Currency;
class PlayerPhysicsBody;
class ProductData;
class Skin;
class SkinData;
class Sled;
class UpgradeInfo;

}
