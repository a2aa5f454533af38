#pragma once

namespace engine
{
class Camera;
class GameObject;
class VirtualCamera;
}

namespace snowsling
{

class GameManager;

/// The camera manager as the game manager uses it; the cameras implement it. Until they do the
/// manager runs without one: the stop reads +z as the camera's direction and the level-up
/// sequence moves no camera.
class IGameCameras
{
public:
    virtual ~IGameCameras() = default;
    /// The back reference the cameras follow the game with.
    virtual void SetGameManager(GameManager* gameManager) = 0;
    /// May be null.
    virtual engine::Camera* MainCamera() const = 0;
    /// The object of the menu's virtual camera; may be null.
    virtual engine::GameObject* MenuCameraObject() const = 0;
    /// The object that carries `camera`, for the level-up view; null for none.
    virtual engine::GameObject* CameraObject(engine::VirtualCamera* camera) const = 0;
};

}
