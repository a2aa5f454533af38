/*
 * Drives a PopupManager with three popups and a dim through queueing, showing on top, closing and
 * destruction. The fixture builds the whole tree before anything wakes; a test then makes
 * requests, runs frames with Settle until the fades are over, and compares the shown names, the
 * current popup, the queue length and the dim. One popup is current while the others wait their
 * turn. Several tests also match log lines word for word, so rewording a message breaks them.
 */
#include "ui/windows/PopupManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "tests/support/game/EventRecorder.h"
#include "tests/support/game/GameTest.h"
#include "ui/navigation/UiNavigationHistory.h"
#include "ui/windows/PopupBase.h"
#include "ui/windows/PopupIds.h"

namespace snowsling
{
namespace
{

// Adds nothing to the base. It serves as both Offer and Reward, so those two differ by identifier
// and not by type.
class OfferPopup : public PopupBase<OfferPopup>
{
};

class BankPopup : public PopupBase<BankPopup>
{
public:
    int closeRequests = 0;
    /// As a popup that asks the player first would: the manager's close runs only when allowed.
    bool confirmClose = true;
    // Counts before asking, so a refused close is seen too: the count goes up while the popup
    // stays.
    void Close() override
    {
        ++closeRequests;
        if (confirmClose)
            PopupBase<BankPopup>::Close();
    }
};

// A manager with its dim and three popups below it, built as a scene builder would (nothing
// wakes before the tree is complete), each popup given the manager as the container would.
class PopupManagerTest : public tests::LoggedGameTest
{
protected:
    void SetUp() override
    {
        LoggedGameTest::SetUp();
        // Lives until the end of SetUp, so the manager and popups wake after the dim, identifiers
        // and manager references have all been set.
        engine::CreationBatch batch;
        engine::GameObject& root = engine::GameObject::Create("PopupManager");
        dim = &engine::GameObject::Create("Dim", &root.transform()).AddComponent<engine::Image>();
        manager = &root.AddComponent<PopupManager>();
        manager->SetDim(dim);
        offer = &AddPopup<OfferPopup>(root, "Offer", std::string(PopupIds::LimitedOffer));
        bank = &AddPopup<BankPopup>(root, "Bank", std::string(PopupIds::PiggyBank));
        reward = &AddPopup<OfferPopup>(root, "Reward", std::string(PopupIds::PiggyBankReward));
    }

    // Call it while a CreationBatch is open; otherwise the popup could wake before it has its
    // identifier and manager.
    template <typename T>
    T& AddPopup(engine::GameObject& root, std::string name, std::string id)
    {
        T& popup = engine::GameObject::Create(std::move(name), &root.transform()).AddComponent<T>();
        popup.SetPopupId(std::move(id));
        popup.Construct(*manager);
        return popup;
    }

    /// Long enough for any window's show or hide and the dim's fade to finish.
    void Settle() { Frames(60); }

    // Names come out in the fixed order Offer, Bank, Reward, whatever order they were shown or
    // drawn in. Use sibling indices to check what lies on top.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> names;
        // The casts give the two popup types one common pointer type, which the braced list needs.
        for (const PopupBase<>* popup : {static_cast<PopupBase<>*>(offer), static_cast<PopupBase<>*>(bank),
                                         static_cast<PopupBase<>*>(reward)})
        {
            if (popup->IsShown())
                names.push_back(popup->gameObject().name());
        }
        return names;
    }

    engine::Image* dim = nullptr;
    PopupManager* manager = nullptr;
    OfferPopup* offer = nullptr;
    BankPopup* bank = nullptr;
    OfferPopup* reward = nullptr;
};

// No frames run here, so the popups must be hidden from the start and not after a fade.
TEST_F(PopupManagerTest, PopupsStartHiddenBehindAnInactiveDim)
{
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    EXPECT_FALSE(dim->gameObject().activeSelf());
    EXPECT_EQ(dim->color().a, 0.0f);
    EXPECT_EQ(manager->CurrentPopup(), nullptr);
}

TEST_F(PopupManagerTest, QueuedPopupsShowOneAtATimeFirstInFirstOut)
{
    // Enqueue by identifier, Show and Enqueue by instance all feed the same queue. Offer finds
    // nothing up and becomes current, so Bank and Reward make the count 2.
    manager->Enqueue(PopupIds::LimitedOffer);
    bank->Show();
    manager->Enqueue(*reward);
    manager->Enqueue(*bank); // already waiting: nothing changes
    offer->Show(); // already current: nothing changes
    Settle();
    EXPECT_EQ(Shown(), std::vector<std::string>{"Offer"});
    EXPECT_EQ(manager->QueuedCount(), 2u);
    EXPECT_TRUE(dim->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(dim->color().a, 0.75f);
    EXPECT_EQ(dim->transform().GetSiblingIndex() + 1, offer->transform().GetSiblingIndex())
        << "the current popup is drawn right above the dim";

    // Closes whatever is current and expects the next name in line. On the first pass Offer closes
    // and Bank follows, on the second Bank closes and Reward follows.
    for (const char* next : {"Bank", "Reward"})
    {
        manager->CurrentPopup()->Close();
        Settle();
        EXPECT_EQ(Shown(), std::vector<std::string>{next});
        EXPECT_FLOAT_EQ(dim->color().a, 0.75f) << "the dim stays up between popups";
    }
    reward->Close();
    Settle();
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    EXPECT_EQ(manager->CurrentPopup(), nullptr);
    EXPECT_EQ(dim->color().a, 0.0f);
    EXPECT_FALSE(dim->gameObject().activeSelf());
}

TEST_F(PopupManagerTest, TheNextPopupWaitsUntilTheClosingOneHasHidden)
{
    offer->Show();
    bank->Show();
    Settle();
    offer->Close();
    // No frame has run since Close, so the expected popup is picked from whether Offer is still
    // shown. The check holds whether the hide takes time or ends at once.
    EXPECT_EQ(manager->CurrentPopup(), offer->IsShown() ? static_cast<PopupBase<>*>(offer) : bank)
        << "while the closing popup still fades it stays current; once hidden the next is";
    EXPECT_FALSE(bank->IsShown() && offer->IsShown()) << "two popups never fade at the same time";
    Settle();
    EXPECT_EQ(manager->CurrentPopup(), bank);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Bank"});
}

TEST_F(PopupManagerTest, ClosingAWaitingPopupTakesItOutOfTheQueue)
{
    offer->Show();
    bank->Show();
    reward->Show();
    // Bank is still waiting behind Offer, so closing it shortens the queue from 2 to 1 and Reward
    // moves up.
    bank->Close();
    EXPECT_EQ(manager->QueuedCount(), 1u);
    EXPECT_FALSE(bank->IsShown());
    offer->Close();
    Settle();
    EXPECT_EQ(Shown(), std::vector<std::string>{"Reward"});

    // Offer has already closed, so it can wait again, now behind Reward. Clearing the queue drops
    // it but leaves Reward current until it is closed.
    manager->Enqueue(*offer);
    manager->ClearQueue();
    reward->Close();
    Settle();
    EXPECT_EQ(Shown(), std::vector<std::string>{}) << "a cleared queue brings nothing";
}

TEST_F(PopupManagerTest, ShowOnTopSuspendsTheCurrentPopupUntilTheNewOneCloses)
{
    offer->Show();
    Settle();
    // Unlike Show, this does not wait behind Offer: Offer is hidden and put back in the queue,
    // then returns when Bank closes, which leaves the queue empty.
    bank->ShowOnTop();
    Settle();
    EXPECT_EQ(Shown(), std::vector<std::string>{"Bank"});
    EXPECT_EQ(manager->CurrentPopup(), bank);
    bank->Close();
    Settle();
    EXPECT_EQ(Shown(), std::vector<std::string>{"Offer"}) << "the suspended popup comes back";
    EXPECT_EQ(manager->QueuedCount(), 0u);
}

// A popup destroyed while it waits is passed over even when its turn comes in the frame it
// was destroyed in (it still exists until the frame ends); a current popup destroyed before its
// hide finished hands over to the next one, so the dim never stays up over nothing.
TEST_F(PopupManagerTest, ADestroyedPopupNeverHoldsUpTheQueue)
{
    // Offer is current, with Bank and then Reward waiting. Destroying Bank means that Reward must
    // follow Offer directly.
    offer->Show();
    bank->Show();
    reward->Show();
    Settle();
    engine::Object::Destroy(bank->gameObject());
    offer->SetActive(false, true); // its hide ends at once, in the frame of the destroy
    EXPECT_EQ(manager->CurrentPopup(), reward) << "the destroyed popup is skipped";
    Settle();
    EXPECT_EQ(manager->CurrentPopup(), reward);
    EXPECT_TRUE(reward->IsShown());
    EXPECT_FALSE(offer->IsShown());

    // Offer is hidden by now and can queue again. Reward is then destroyed without a Close, so the
    // manager has to notice the loss of its current popup by itself.
    manager->Enqueue(*offer);
    engine::Object::Destroy(reward->gameObject());
    Settle();
    EXPECT_EQ(manager->CurrentPopup(), offer) << "the next popup follows a destroyed current one";
    EXPECT_TRUE(offer->IsShown());
    offer->Close();
    Settle();
    EXPECT_EQ(manager->CurrentPopup(), nullptr);
    EXPECT_FALSE(dim->gameObject().activeSelf()) << "the dim goes once the last popup has hidden";
}

// A suspended popup waits hidden in the queue with its navigation entry; closed there, its
// entry goes too, so it is not announced again when the popup over it closes.
TEST_F(PopupManagerTest, ClosingASuspendedPopupDropsItsNavigationEntry)
{
    // The history is static state, so the test resets it first to keep entries from elsewhere out
    // of the count.
    UiNavigationHistory::ResetStatics();
    UiNavigationHistory::SetReporterReady(true);
    tests::EventRecorder events;
    offer->SetTrackAnalytics(true);
    bank->SetTrackAnalytics(true);
    offer->Show();
    Settle();
    bank->ShowOnTop();
    Settle();
    // Offer is suspended under Bank at this point, so this close takes it out of the queue and not
    // off the screen.
    offer->Close();
    EXPECT_EQ(manager->QueuedCount(), 0u);
    // The earlier shows may have been recorded as well. Clearing here limits the count below to
    // what closing Bank causes.
    events.Clear();
    bank->Close();
    Settle();
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    EXPECT_EQ(events.Count("UiShownEvent"), 0u) << "the dropped popup is neither shown nor re-announced";
}

TEST_F(PopupManagerTest, ShowOnTopCanKeepTheUnderlyingPopupVisibleButInert)
{
    offer->Show();
    Settle();
    // With true, Offer stays visible instead of being hidden. The drawing order becomes Offer,
    // dim, Bank, and Offer stops taking raycasts until it is current again.
    bank->ShowOnTop(true);
    Settle();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Offer", "Bank"}));
    EXPECT_FALSE(offer->CanvasGroup().blocksRaycasts());
    EXPECT_LT(offer->transform().GetSiblingIndex(), dim->transform().GetSiblingIndex())
        << "the dim is drawn over the underlying popup";
    bank->Close();
    Settle();
    EXPECT_EQ(manager->CurrentPopup(), offer);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Offer"});
    EXPECT_TRUE(offer->CanvasGroup().blocksRaycasts());
    // The dim has moved back to just below Offer, where it was before Bank came up.
    EXPECT_EQ(dim->transform().GetSiblingIndex() + 1, offer->transform().GetSiblingIndex());
}

// The game's back key is the UI event system's back notice: it closes the top popup exactly
// as a tap on the dim does.
TEST_F(PopupManagerTest, TheBackKeyAndTheDimCloseOnlyAPopupThatAllowsIt)
{
    bank->Show();
    Settle();
    // Both ways of closing are tried while the popup forbids it. The count must stay 0, which
    // shows that the popup's Close is not even called.
    bank->SetAllowBackgroundClose(false);
    engine::EventSystem::InjectCancel();
    manager->CloseTop();
    Settle();
    EXPECT_EQ(bank->closeRequests, 0);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Bank"});

    bank->SetAllowBackgroundClose(true);
    // Closing is allowed again but the popup declines it, so the request is counted and Bank stays
    // up.
    bank->confirmClose = false;
    engine::EventSystem::InjectCancel();
    Settle();
    EXPECT_EQ(bank->closeRequests, 1) << "the popup's own Close runs, so it may ask first";
    EXPECT_EQ(Shown(), std::vector<std::string>{"Bank"});

    bank->confirmClose = true;
    engine::EventSystem::InjectCancel();
    Settle();
    EXPECT_EQ(Shown(), std::vector<std::string>{});

    engine::EventSystem::InjectCancel(); // nothing up: nothing happens
    // The count is 2 from the refused and the accepted request; the last cancel found no popup and
    // added nothing.
    EXPECT_EQ(bank->closeRequests, 2);
}

// An unknown identifier yields null and log lines, while a known one asked for as the wrong type
// throws. The checks need one warning and one error but do not tie either to a particular call.
TEST_F(PopupManagerTest, IdentifiersThatNameNoPopupAreLoggedAndIgnored)
{
    manager->Enqueue(PopupIds::TripleCoins);
    manager->ShowOnTop(PopupIds::TripleCoins, false);
    EXPECT_EQ(manager->GetPopup<OfferPopup>(PopupIds::TripleCoins), nullptr);
    EXPECT_EQ(manager->CurrentPopup(), nullptr);
    EXPECT_TRUE(
        log->Contains(engine::LogType::Warning, "[PopupManager] No popup registered with id TripleCoins."));
    EXPECT_TRUE(
        log->Contains(engine::LogType::Error, "[PopupManager] No popup registered with id TripleCoins."));

    EXPECT_EQ(manager->GetPopup<BankPopup>(PopupIds::PiggyBank), bank);
    try
    {
        manager->GetPopup<BankPopup>(PopupIds::LimitedOffer);
        // Reached only if the call above returns normally, so a missing exception fails the test.
        FAIL() << "a popup of another type throws";
    }
    catch (const PopupTypeMismatch& mismatch)
    {
        EXPECT_STREQ(mismatch.what(),
                     "[PopupManager] Popup 'LimitedOffer' is OfferPopup, expected BankPopup.");
    }
}

TEST_F(PopupManagerTest, RegistrationSkipsPopupsWithoutOrWithADuplicatedIdentifier)
{
    engine::GameObject* root = nullptr;
    OfferPopup* unnamed = nullptr;
    OfferPopup* twin = nullptr;
    PopupManager* second = nullptr;
    {
        // A separate tree with its own manager, since the fixture's popups are already awake and
        // the faulty ones must be present when this manager wakes.
        engine::CreationBatch batch;
        root = &engine::GameObject::Create("Popups");
        second = &root->AddComponent<PopupManager>();
        engine::GameObject& first = engine::GameObject::Create("First", &root->transform());
        first.AddComponent<BankPopup>().SetPopupId(std::string(PopupIds::PiggyBank));
        // Twin comes after First in the tree and repeats its identifier, so Twin is the one
        // refused.
        twin = &engine::GameObject::Create("Twin", &root->transform()).AddComponent<OfferPopup>();
        twin->SetPopupId(std::string(PopupIds::PiggyBank));
        unnamed = &engine::GameObject::Create("Unnamed", &root->transform()).AddComponent<OfferPopup>();
        // Hands the second manager to all three popups before the batch ends and they wake.
        for (PopupBase<>* popup : root->GetComponentsInChildren<PopupBase<>>(true))
            popup->Construct(*second);
    }
    EXPECT_TRUE(log->Contains(engine::LogType::Warning, "[PopupManager] OfferPopup has no PopupId set."));
    EXPECT_TRUE(log->Contains(engine::LogType::Error,
                              "[PopupManager] Duplicated PopupId PiggyBank also found on OfferPopup."));
    EXPECT_NE(second->GetPopup<BankPopup>(PopupIds::PiggyBank), nullptr) << "the first keeps the identifier";
    EXPECT_FALSE(twin->IsShown());

    unnamed->Show(); // by instance it still shows
    Settle();
    EXPECT_TRUE(unnamed->IsShown());
    unnamed->Close();
    Settle();
    unnamed->ShowOnTop(); // by identifier it cannot
    EXPECT_TRUE(log->Contains(engine::LogType::Warning, "[PopupManager] No popup registered with id ."));
    EXPECT_FALSE(unnamed->IsShown());
}

TEST_F(PopupManagerTest, APopupWithoutAManagerLogsAndStaysHidden)
{
    OfferPopup& loose = engine::GameObject::Create("Loose").AddComponent<OfferPopup>();
    // Hidden at once, so that the check after Show proves Show did nothing, and not merely that a
    // fade was still running.
    loose.SetActive(false, true);
    loose.Show();
    EXPECT_FALSE(loose.IsShown());
    EXPECT_TRUE(log->Contains(engine::LogType::Error,
                              "[PopupBase] Show on Loose: no popup manager was given; ignored"));
}

}
}
