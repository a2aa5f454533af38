/*
 * Turns the sorted graphics from DrawOrder into flat draw items with corners, bounds, colour, clip
 * and the data of their kind. A build clears the kept entries, has DrawOrder append new ones, sets
 * the mapping from canvas plane to world, and then lets Fill write the entries that will show into
 * items. The overloads that return a list start from an empty one, while the others reuse the
 * caller's storage.
 */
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
// Takes the four local corners into the canvas plane and bounds the results, because a rotated
// rect needs a larger box: a 2 by 2 square turned by 45 degrees gets bounds about 2.83 wide.
void SetCorners(DrawList::Item& item, const RectTransform& rt, const Rect& local)
{
    const Vector2 localCorners[4] = {
        {local.xMin(), local.yMin()},
        {local.xMin(), local.yMax()},
        {local.xMax(), local.yMax()},
        {local.xMax(), local.yMin()},
    };
    const Matrix4x4 toWorld = rt.localToCanvasPlaneMatrix();
    // Starting from opposite infinities lets the first corner set both bounds.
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

// Back to a default item, keeping the strings' capacity for the next build.
void ResetItem(DrawList::Item& item)
{
    // A field added to Item must be reset here too, or a reused slot would carry over its value
    // from an earlier entry.
    const DrawList::Item kDefault;
    item.kind = kDefault.kind;
    item.source = nullptr;
    item.corners = kDefault.corners;
    item.rect = kDefault.rect;
    item.color = kDefault.color;
    item.clip.reset();
    item.sprite.clear();
    item.imageType = kDefault.imageType;
    item.fillMethod = kDefault.fillMethod;
    item.fillOrigin = kDefault.fillOrigin;
    item.fillAmount = kDefault.fillAmount;
    item.fillClockwise = kDefault.fillClockwise;
    item.text.clear();
    item.fontSize = kDefault.fontSize;
    item.alignment = kDefault.alignment;
    item.texture.clear();
    item.uvRect = kDefault.uvRect;
}

// Fills list.items from the entries, overwriting the kept items in place and dropping the ones
// left over, so a list built again into the same storage allocates only when it grows.
void Fill(const std::vector<DrawOrder::Entry>& entries, DrawList& list)
{
    // Slots below used hold finished items. The slot at used is provisional until ++used commits
    // it, so a continue after it is partly filled just leaves it for the next entry to overwrite.
    std::size_t used = 0;
    for (const DrawOrder::Entry& entry : entries)
    {
        if (!entry.visible)
            continue;
        Graphic* graphic = entry.graphic;
        // Growing comes before the reference is taken, since emplace_back may move the items.
        if (used == list.items.size())
            list.items.emplace_back();
        DrawList::Item& item = list.items[used];
        ResetItem(item);
        item.color = graphic->drawColor();
        if (item.color.a <= 0.0f)
            continue;
        const RectTransform& rt = graphic->rectTransform();
        if (const Image* image = entry.image)
        {
            // The amount counts only for the Filled type; an image of another type with fillAmount
            // 0 is still drawn.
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
        // Needs item.rect, so it has to come after SetCorners.
        if (item.clip && !item.clip->Overlaps(item.rect))
            continue;
        item.source = graphic;
        ++used;
    }
    // Five entries of which two are skipped leave used at 3, so a list that held 10 items shrinks
    // to 3. This also removes a provisional slot left by a rejected last entry.
    list.items.resize(used);
}
}

DrawList DrawList::Build(Canvas& canvas)
{
    DrawList list;
    Build(canvas, list);
    return list;
}

void DrawList::Build(Canvas& canvas, DrawList& into)
{
    // Collect appends, so without this the graphics of the previous build would be drawn again.
    into.storage.entries.clear();
    DrawOrder::Collect(canvas, into.storage.entries, into.storage.order);
    // The given canvas may be a nested one; the root decides the render mode and the plane, and
    // the collection starts from it as well.
    Canvas& root = canvas.rootCanvas();
    into.canvas = &root;
    into.worldSpace = root.renderMode() == RenderMode::WorldSpace;
    into.canvasToWorld = into.worldSpace ? root.transform().localToWorldMatrix() : Matrix4x4::identity;
    Fill(into.storage.entries, into);
}

std::vector<DrawList> DrawList::BuildWorldSpace()
{
    std::vector<DrawList> lists;
    std::vector<Canvas*> roots;
    BuildWorldSpace(lists, roots);
    return lists;
}

void DrawList::BuildWorldSpace(std::vector<DrawList>& into, std::vector<Canvas*>& roots)
{
    Canvas::WorldSpaceRootCanvases(roots);
    // Lists that survive the resize keep their storage, and each is rebuilt for the canvas now at
    // its index, whichever one it held before.
    into.resize(roots.size());
    for (std::size_t i = 0; i < roots.size(); ++i)
        Build(*roots[i], into[i]);
}

DrawList DrawList::BuildAll()
{
    DrawList list;
    BuildAll(list);
    return list;
}

void DrawList::BuildAll(DrawList& into)
{
    into.storage.entries.clear();
    DrawOrder::CollectAll(into.storage.entries, into.storage.order);
    // These fields are set again because a reused list may last have been built for a single
    // canvas, possibly a world-space one.
    into.worldSpace = false;
    into.canvasToWorld = Matrix4x4::identity;
    into.canvas = nullptr;
    Fill(into.storage.entries, into);
}

}
