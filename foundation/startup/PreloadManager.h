#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Stopwatch.h"
#include "foundation/startup/ILoadingWindow.h"
#include "foundation/startup/PreloadModule.h"

namespace snowsling
{

/// The boot scene's start-up pipeline. Its stopwatch starts when it wakes. At its first frame
/// (Start) it collects the active PreloadModule components of its object and every descendant,
/// sorted by Order (equal orders keep hierarchy order), and runs the preload phase (each
/// module's PreloadExplicit, then a wait, once per frame, for IsReady); then in the same frame the
/// postload phase and the scene swap start: the game scene (build index 1) loads additively and
/// becomes active, this object moves into it, the boot scene (build index 0) unloads and the
/// loading window hides. A module that throws sends "loadingFailed" and ends its phase.
class PreloadManager : public engine::Behaviour
{
public:
    static constexpr int kBootSceneBuildIndex = 0;
    static constexpr int kGameSceneBuildIndex = 1;
    /// Failure texts longer than this many characters (UTF-8 sequences) are cut and end in "...".
    static constexpr std::size_t kMaxFailReasonLength = 100;

    /// The loading screen, hidden when the scene swap ends; may stay unset.
    void SetLoadingWindow(engine::Ref<ILoadingWindow> window) { _loadingWindow = window; }

    /// Logs "[<elapsed whole ms>ms] PreloadManager: <message>".
    void Log(std::string_view message) const;

    /// "Module <name> failed: <what>", cut to its first kMaxFailReasonLength characters plus
    /// "..." when longer; characters are counted as UTF-8 sequences, so none is ever split.
    static std::string FailReason(std::string_view moduleName, std::string_view what);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Task<> RunPipeline(engine::CancellationToken token);
    engine::Task<> RunPhase(LoadType phase, engine::CancellationToken token);
    engine::Task<> SwapScenes(engine::CancellationToken token);
    void ReportFailure(const PreloadModule& module, std::string_view what);

    engine::Ref<ILoadingWindow> _loadingWindow;
    engine::Stopwatch _stopwatch;
    std::vector<engine::Ref<PreloadModule>> _modules;
};

}
