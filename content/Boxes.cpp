/*
 * Makes simple unlit boxes for scenes built in code.
 */
#include "content/Boxes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace snowsling
{

std::shared_ptr<engine::Material> ColouredMaterial(const engine::Color& colour)
{
    // A new material on each call, so recolouring one leaves the others alone; callers share one
    // by passing the same pointer on.
    auto material = std::make_shared<engine::Material>("Unlit");
    material->SetColor("_BaseColor", colour);
    return material;
}

engine::GameObject& AddBox(engine::GameObject& parent, std::string name, const engine::Vector3& size,
                           const engine::Vector3& centre, std::shared_ptr<engine::Material> material)
{
    engine::GameObject& box = engine::GameObject::Create(std::move(name), &parent.transform());
    // The layer is copied once, so the parent's layer has to be set before the box is added.
    box.SetLayer(parent.layer());
    box.transform().SetLocalPosition(centre);
    box.AddComponent<engine::MeshFilter>().SetMesh(std::make_shared<engine::Mesh>(engine::Mesh::Box(size)));
    box.AddComponent<engine::MeshRenderer>().SetSharedMaterial(std::move(material));
    return box;
}

}
