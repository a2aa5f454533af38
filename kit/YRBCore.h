#pragma once

#include <cstdint>
#include <filesystem>

namespace kit
{

/// Start of the publisher's services kit. Our stand-in answers every call locally: remote values
/// from "remote_config.json" in the data folder, adverts and consent from "kit_settings.json"
/// there (or KitSettings in tests), analytics into a recorder and "analytics.jsonl".
struct YRBCore
{
    /// "remote_config.json" and "kit_settings.json" larger than this are refused (one error, as
    /// for any file that cannot be read). A remote configuration is a few KiB; the cap keeps a
    /// broken download from filling memory at start-up.
    static constexpr std::uint64_t kMaxInputFileBytes = 4 * 1024 * 1024;

    /// Starts the kit once per process (later calls do nothing): reads the remote values and the
    /// settings, makes the download folder, and raises YRBAnalytics::OnRemoteConfigReadyEvent in
    /// the Update stage of the next frame, whatever the files held. Throws KitError only when the
    /// settings ask it to (so the caller's failure path can be exercised).
    static void Setup();
    static bool IsSetUp();
    /// Where the kit keeps files it downloads ("yrb_downloads" in the persistent data folder).
    /// Remote configuration may only point at files inside it.
    static std::filesystem::path DownloadFolder();
};

}
