/*
 * Checks that a list of siblings keeps its order and indices while members are destroyed, moved
 * and added. Most tests run the same steps on both kinds of list, a parent's children and a
 * scene's roots, by way of Build and NamesAround. Objects are named after their creation position,
 * so an expected order reads as a list of the original numbers. Destroy is followed by Frames(1)
 * before the results are read. Some tests deliberately avoid reading the list in between, so that
 * gaps left by removals are still pending when the next edit arrives.
 */
#include "engine/core/SiblingList.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineTest.h"

namespace engine
{
namespace
{

using Names = std::vector<std::string>;

/// The two lists every object lives in: a parent's children, or its scene's roots.
enum class Shape
{
    Children,
    Roots
};

const char* ShapeName(Shape shape)
{
    return shape == Shape::Children ? "children" : "roots";
}

/// The names of the list `object` lives in, in order, read through the public hierarchy API.
Names NamesAround(const GameObject& object)
{
    Names out;
    // Having a parent decides which list the object lives in: with one it is the parent's
    // children, without one the scene's roots.
    if (const Transform* parent = object.transform().parent())
    {
        for (int i = 0; i < parent->childCount(); ++i)
            out.push_back(parent->GetChild(i)->gameObject().name());
        return out;
    }
    for (const GameObject* root : object.scene().GetRootGameObjects())
        out.push_back(root->name());
    return out;
}

/// At its OnDestroy, records what its own list looks like to code run then.
class ListWitness : public Behaviour
{
public:
    // Both arguments are held by reference, so the vector and the pointer variable must outlive
    // the component, including the frame in which it is destroyed.
    ListWitness(std::vector<Names>& seen, Transform*& last) : _seen(seen), _last(last) {}
    void OnDestroy() override
    {
        Names names = NamesAround(gameObject());
        // Adds the index that the last object reports at this moment, so a position that lags
        // behind the visible order shows up too. With one earlier sibling freed, object "4" should
        // report 3.
        names.push_back("last@" + std::to_string(_last->GetSiblingIndex()));
        _seen.push_back(std::move(names));
    }

private:
    std::vector<Names>& _seen;
    Transform*& _last;
};

class SiblingListTest : public tests::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        _scene = &SceneManager::CreateScene("Test");
    }

    /// Builds a parent (for Children) and the objects "0".."count-1" in the chosen list.
    std::vector<GameObject*> Build(Shape shape, int count)
    {
        Transform* parent = nullptr;
        // For roots the parent stays null, and the objects are then created directly in the scene.
        if (shape == Shape::Children)
            parent = &GameObject::Create("Parent", *_scene).transform();
        std::vector<GameObject*> objects;
        for (int i = 0; i < count; ++i)
        {
            const std::string name = std::to_string(i);
            objects.push_back(parent != nullptr ? &GameObject::Create(name, parent)
                                                : &GameObject::Create(name, *_scene));
        }
        return objects;
    }

    /// Every survivor reads its own position as its sibling index.
    static void ExpectIndicesMatchOrder(const GameObject& member)
    {
        const Names names = NamesAround(member);
        const Transform* parent = member.transform().parent();
        // Looks members up by position and asks each for its index, checking the two directions
        // against each other.
        for (int i = 0; i < static_cast<int>(names.size()); ++i)
        {
            const Transform& t =
                parent != nullptr
                    ? *parent->GetChild(i)
                    : member.scene().GetRootGameObjects()[static_cast<std::size_t>(i)]->transform();
            EXPECT_EQ(t.GetSiblingIndex(), i) << names[static_cast<std::size_t>(i)];
        }
    }

    void ClearScene()
    {
        for (GameObject* root : _scene->GetRootGameObjects())
            Object::Destroy(root);
        // Lets the destruction finish, so the next Build in the same test starts from an empty
        // root list.
        Frames(1);
    }

    Scene* _scene = nullptr;
};

TEST_F(SiblingListTest, DestroyingSiblingsKeepsTheOthersOrderAndIndices)
{
    struct Case
    {
        const char* name;
        std::vector<int> destroyed;
        Names survivors;
    };
    const Case cases[] = {
        {"first", {0}, {"1", "2", "3", "4"}},     {"middle", {2}, {"0", "1", "3", "4"}},
        {"last", {4}, {"0", "1", "2", "3"}},      {"two apart", {1, 3}, {"0", "2", "4"}},
        {"from the back", {4, 2, 0}, {"1", "3"}}, {"all but one", {0, 1, 3, 4}, {"2"}},
    };
    for (const Shape shape : {Shape::Children, Shape::Roots})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(ShapeName(shape)) + ", " + c.name);
            std::vector<GameObject*> objects = Build(shape, 5);
            // Names equal creation positions, so the first survivor's name converts back to its
            // slot: "1" in the "first" case gives objects[1]. It has to be a survivor because the
            // others are gone when the list is read.
            GameObject* keeper = objects[static_cast<std::size_t>(
                std::stoi(c.survivors.front()))]; // a survivor to read the list from
            for (int index : c.destroyed)
                Object::Destroy(objects[static_cast<std::size_t>(index)]);
            Frames(1);

            EXPECT_EQ(NamesAround(*keeper), c.survivors);
            ExpectIndicesMatchOrder(*keeper);
            if (shape == Shape::Children)
            {
                const Transform& parent = *keeper->transform().parent();
                EXPECT_EQ(parent.childCount(), static_cast<int>(c.survivors.size()));
                // The parent's object keeps its own view of the children, which must shrink along
                // with the transform's count.
                EXPECT_EQ(parent.gameObject().childObjects().size(), c.survivors.size());
            }
            else
            {
                EXPECT_EQ(_scene->rootCount(), static_cast<int>(c.survivors.size()));
            }
            // All cases share one scene, so leftover objects would appear in the next case's root
            // list and count.
            ClearScene();
        }
    }
}

TEST_F(SiblingListTest, CodeRunBetweenFreesSeesTheListAsIfEachFreeHadShiftedIt)
{
    for (const Shape shape : {Shape::Children, Shape::Roots})
    {
        SCOPED_TRACE(ShapeName(shape));
        std::vector<GameObject*> objects = Build(shape, 5);
        std::vector<Names> seen;
        // Object 4 is not destroyed in the frame under test, so the witnesses can read it at each
        // of the three frees.
        Transform* last = &objects[4]->transform();
        for (int index : {1, 2, 3})
            objects[static_cast<std::size_t>(index)]->AddComponent<ListWitness>(seen, last);
        for (int index : {1, 2, 3})
            Object::Destroy(objects[static_cast<std::size_t>(index)]);
        Frames(1);

        // Each sees itself still listed, and those freed before it gone.
        EXPECT_EQ(seen, (std::vector<Names>{{"0", "1", "2", "3", "4", "last@4"},
                                            {"0", "2", "3", "4", "last@3"},
                                            {"0", "3", "4", "last@2"}}));
        ClearScene();
    }
}

TEST_F(SiblingListTest, EditsAfterRemovalsWorkOnTheListWithoutHoles)
{
    for (const Shape shape : {Shape::Children, Shape::Roots})
    {
        SCOPED_TRACE(ShapeName(shape));
        std::vector<GameObject*> objects = Build(shape, 5);
        Object::Destroy(objects[1]);
        Object::Destroy(objects[3]);
        Frames(1); // "0", "2", "4" left, nobody has read the list since

        // Index 1 counts survivors, not old slots. From "0", "2", "4", moving "4" there gives "0",
        // "4", "2".
        objects[4]->transform().SetSiblingIndex(1);
        EXPECT_EQ(NamesAround(*objects[0]), (Names{"0", "4", "2"}));

        // Removes the front member this time, so the append that follows meets a gap before the
        // two survivors, "4" and "2".
        Object::Destroy(objects[0]);
        Frames(1);
        Transform* parent = objects[2]->transform().parent();
        GameObject& added =
            parent != nullptr ? GameObject::Create("5", parent) : GameObject::Create("5", *_scene);
        EXPECT_EQ(NamesAround(added), (Names{"4", "2", "5"}));
        // Two survivors come before it, so its index is 2 even though six objects have been
        // created in this list.
        EXPECT_EQ(added.transform().GetSiblingIndex(), 2);

        objects[4]->transform().SetAsLastSibling();
        EXPECT_EQ(NamesAround(added), (Names{"2", "5", "4"}));
        // Moves "2" from the front of "2", "5", "4". The list has three members, so 7 lands on
        // index 2.
        objects[2]->transform().SetSiblingIndex(7); // clamped to the end
        EXPECT_EQ(NamesAround(added), (Names{"5", "4", "2"}));
        ExpectIndicesMatchOrder(added);
        ClearScene();
    }
}

TEST_F(SiblingListTest, MovingOutOfAListWithHolesKeepsBothListsInOrder)
{
    std::vector<GameObject*> children = Build(Shape::Children, 4);
    Transform& parent = *children[0]->transform().parent();
    // Leaves a gap at the front of the children, which the SetParent call below has to cope with
    // while taking out a middle member.
    Object::Destroy(children[0]);
    Frames(1);

    children[2]->transform().SetParent(nullptr); // out of the children, onto the roots
    EXPECT_EQ(NamesAround(*children[1]), (Names{"1", "3"}));
    EXPECT_EQ(NamesAround(*children[2]), (Names{"Parent", "2"}));
    children[3]->transform().SetParent(&children[2]->transform());
    // Of the four children, "0" was destroyed, "2" became a root and "3" went under "2", so "1" is
    // left at index 0. "3" is the first child of its new parent, and "2" follows "Parent" among
    // the roots.
    EXPECT_EQ(parent.childCount(), 1);
    EXPECT_EQ(children[1]->transform().GetSiblingIndex(), 0);
    EXPECT_EQ(children[3]->transform().GetSiblingIndex(), 0);
    EXPECT_EQ(children[2]->transform().GetSiblingIndex(), 1);
}

TEST_F(SiblingListTest, ChurnWithoutReadsKeepsOrder)
{
    // Every frame the oldest child goes and a new one comes, and nothing reads the list in
    // between: the holes left behind must never show in the order or the indices.
    std::vector<GameObject*> objects = Build(Shape::Children, 3);
    Transform& parent = *objects[0]->transform().parent();
    for (int frame = 3; frame < 40; ++frame)
    {
        // In round 3 this is object 0, in round 39 object 36, so three children remain after each
        // round. The vector keeps the pointers to destroyed objects, and after the loop just its
        // last three entries may be used.
        Object::Destroy(objects[static_cast<std::size_t>(frame - 3)]);
        Frames(1);
        objects.push_back(&GameObject::Create(std::to_string(frame), &parent));
    }
    EXPECT_EQ(NamesAround(*objects.back()), (Names{"37", "38", "39"}));
    ExpectIndicesMatchOrder(*objects.back());
    EXPECT_EQ(parent.GetChild(2), &objects.back()->transform());
}

}
}
