#pragma once

#include <string>

#include "events/UiAnalyticsType.h"

namespace snowsling
{

class TweenWindow;

/// The tracked windows on screen, oldest first, for interface analytics: works out where each
/// shown window was opened from (its "source"), re-announces the window underneath when one
/// closes, and raises UiShownEvent and UiInteractionEvent on the bus. Until the analytics
/// reporter says it is ready, up to kMaxBufferedEvents raises wait in a buffer.
///
/// Process-wide and static; game thread only. Windows are held by weak handles: an entry whose
/// window was destroyed is dropped at the next show, hide or interaction. No notification ever
/// throws: an exception met inside is logged and swallowed, because the interface must never
/// fail because of analytics (assertion failures, programmer errors, still propagate).
/// Log lines begin with "[UiNavigationHistory] ".
class UiNavigationHistory
{
public:
    UiNavigationHistory() = delete;

    static constexpr int kMaxBufferedEvents = 20;
    /// The source of a show with nothing open and nothing closed before it.
    static constexpr const char* kSessionStart = "session_start";

    /// A tracked window starts showing. A new entry goes on top with `explicitSource`, or, when
    /// that is empty, the name of the window on top (else of the last closed one, else
    /// "session_start"), and is announced; a show cancels a pending re-announcement. A suspended
    /// entry comes back to the top, announced only when a window closed over it meanwhile.
    static void NotifyShown(TweenWindow& window, const std::string& explicitSource);
    /// A tracked window starts hiding: `suspend` keeps its entry (it comes back), otherwise it
    /// closes and, with AnnounceUnderlyingOnClose, the window under it is announced again one
    /// frame after its hide has finished.
    static void NotifyHidden(TweenWindow& window, bool suspend);
    /// A tracked window's hide finished (its object was deactivated).
    static void NotifyHideCompleted(TweenWindow& window);
    /// A press in a tracked window, reported with the source the window was opened with.
    static void ReportInteraction(TweenWindow& window, UiAnalyticsAction action);
    /// Drops a window's entry without any event (a popup closed while not on screen).
    static void NotifyRemoved(TweenWindow& window);
    /// The analytics reporter is (true) or is no longer (false) listening; becoming ready
    /// delivers the buffered raises in order.
    static void SetReporterReady(bool ready);
    /// Empties the history and the buffer, forgets the last closed window, sets the reporter
    /// to not ready and cancels a pending re-announcement. The order numbers go on counting.
    static void ResetStatics();
};

}
