/*
 * Keeps material slots with a parallel flag per slot telling whether it holds this renderer's own
 * instance. Shared setters clear flags, while the instance getters copy a slot on first use and
 * set its flag. Enabling and disabling join and leave the render stage's list, whose culling reads
 * the world bounds and sets the visibility.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine
{

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials)
{
    _materials = std::move(materials);
    _instanced.assign(_materials.size(), false);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const
{
    return _materials.empty() ? nullptr : _materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material)
{
    if (_materials.empty())
    {
        _materials.push_back(std::move(material));
        _instanced.push_back(false);
        return;
    }
    _materials.front() = std::move(material);
    _instanced.front() = false;
}

std::shared_ptr<Material> Renderer::Instance(std::size_t index)
{
    // No range check here: callers pass an index below the slot count.
    std::shared_ptr<Material>& slot = _materials[index];
    if (slot == nullptr || _instanced[index])
        return slot;
    auto copy = std::make_shared<Material>(*slot);
    copy->SetName(slot->name() + " (Instance)");
    slot = std::move(copy);
    _instanced[index] = true;
    return slot;
}

std::shared_ptr<Material> Renderer::material()
{
    return _materials.empty() ? nullptr : Instance(0);
}

void Renderer::SetMaterial(std::shared_ptr<Material> material)
{
    SetSharedMaterial(std::move(material));
    // Must follow the shared setter, which clears this flag and ensures a first slot exists;
    // material() then returns this object uncopied.
    _instanced.front() = true;
}

std::vector<std::shared_ptr<Material>> Renderer::materials()
{
    for (std::size_t i = 0; i < _materials.size(); ++i)
        Instance(i);
    return _materials;
}

bool Renderer::IsInstance(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < _instanced.size() &&
           _instanced[static_cast<std::size_t>(index)];
}

Bounds Renderer::LocalToWorld(const Bounds& local) const
{
    const Matrix4x4 m = transform().localToWorldMatrix();
    Bounds world(m.MultiplyPoint3x4(local.center), Vector3::zero);
    const Vector3 e = local.extents;
    for (int i = 0; i < 8; ++i)
    {
        // Bits 0, 1 and 2 of i pick the signs of x, y and z: i = 5 gives (+x, -y, +z). Under
        // rotation any corner can be outermost.
        const Vector3 corner{(i & 1) != 0 ? e.x : -e.x, (i & 2) != 0 ? e.y : -e.y, (i & 4) != 0 ? e.z : -e.z};
        world.Encapsulate(m.MultiplyPoint3x4(local.center + corner));
    }
    return world;
}

Bounds Renderer::bounds() const
{
    return Bounds(transform().position(), Vector3::zero);
}

std::vector<SubMeshDraw> Renderer::SubMeshDraws() const
{
    std::vector<SubMeshDraw> draws;
    const int subMeshes = drawnSubMeshCount();
    if (subMeshes <= 0)
        return draws;
    for (std::size_t slot = 0; slot < _materials.size(); ++slot)
    {
        // With 2 submeshes and 3 materials, slots 0, 1 and 2 draw submeshes 0, 1 and 1.
        if (_materials[slot] != nullptr)
            draws.push_back({std::min(static_cast<int>(slot), subMeshes - 1), _materials[slot]});
    }
    return draws;
}

void Renderer::OnEnable()
{
    RenderSystem::Add(*this);
}

void Renderer::OnDisable()
{
    RenderSystem::Remove(*this);
    // Once unlisted, no render stage updates this; a leftover true would show again on
    // re-enabling, before the next culling.
    _visible = false;
}

}
