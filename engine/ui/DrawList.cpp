#include "engine/ui/DrawList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine
{
namespace
{
void SetCorners(DrawList::Item& item, const RectTransform& rt, const Rect& local)
{
    const Vector2 localCorners[4] = {
        {local.xMin(), local.yMin()},
        {local.xMin(), local.yMax()},
        {local.xMax(), local.yMax()},
        {local.xMax(), local.yMin()},
    };
    const Matrix4x4 toWorld = rt.localToCanvasPlaneMatrix();
    Vector2 min = Vector2::positiveInfinity;
    Vector2 max = Vector2::negativeInfinity;
    for (int i = 0; i < 4; ++i)
    {
        const Vector3 w = toWorld.MultiplyPoint3x4(Vector3(localCorners[i].x, localCorners[i].y, 0.0f));
        item.corners[i] = {w.x, w.y};
        min = Vector2::Min(min, item.corners[i]);
        max = Vector2::Max(max, item.corners[i]);
    }
    item.rect = Rect::MinMaxRect(min.x, min.y, max.x, max.y);
}

void Append(const std::vector<DrawOrder::Entry>& entries, DrawList& list)
{
    for (const DrawOrder::Entry& entry : entries)
    {
        if (!entry.visible)
            continue;
        Graphic* graphic = entry.graphic;
        DrawList::Item item;
        item.color = graphic->drawColor();
        if (item.color.a <= 0.0f)
            continue;
        const RectTransform& rt = graphic->rectTransform();
        if (const Image* image = entry.image)
        {
            if (image->type() == Image::Type::Filled && image->fillAmount() <= 0.0f)
                continue;
            item.kind = DrawList::Kind::Quad;
            SetCorners(item, rt, image->GetDrawingRect());
            item.sprite = image->sprite();
            item.imageType = image->type();
            item.fillMethod = image->fillMethod();
            item.fillOrigin = image->fillOrigin();
            item.fillAmount = image->fillAmount();
            item.fillClockwise = image->fillClockwise();
        }
        else if (const RawImage* raw = entry.rawImage)
        {
            item.kind = DrawList::Kind::RawImage;
            SetCorners(item, rt, rt.rect());
            item.texture = raw->texture();
            item.uvRect = raw->uvRect();
        }
        else if (const Text* text = entry.text)
        {
            if (text->text().empty())
                continue;
            item.kind = DrawList::Kind::Text;
            SetCorners(item, rt, rt.rect());
            item.text = text->text();
            item.fontSize = text->fontSize();
            item.alignment = text->alignment();
        }
        else
        {
            continue;
        }
        item.clip = entry.clip;
        if (item.clip && !item.clip->Overlaps(item.rect))
            continue;
        item.source = graphic;
        list.items.push_back(std::move(item));
    }
}
}

DrawList DrawList::Build(Canvas& canvas)
{
    std::vector<DrawOrder::Entry> entries;
    DrawOrder::Collect(canvas, entries);
    DrawList list;
    Canvas& root = canvas.rootCanvas();
    list.canvas = &root;
    if (root.renderMode() == RenderMode::WorldSpace)
    {
        list.worldSpace = true;
        list.canvasToWorld = root.transform().localToWorldMatrix();
    }
    Append(entries, list);
    return list;
}

std::vector<DrawList> DrawList::BuildWorldSpace()
{
    std::vector<DrawList> lists;
    for (Canvas* root : Canvas::WorldSpaceRootCanvases())
        lists.push_back(Build(*root));
    return lists;
}

DrawList DrawList::BuildAll()
{
    std::vector<DrawOrder::Entry> entries;
    DrawOrder::CollectAll(entries);
    DrawList list;
    Append(entries, list);
    return list;
}

}
