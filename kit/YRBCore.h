#pragma once

#include <filesystem>

namespace kit
{

/// Start of the publisher's services kit. Our stand-in answers every call locally: remote values
/// from "remote_config.json" in the data folder, adverts and consent from "kit_settings.json"
/// there (or KitSettings in tests), analytics into a recorder and "analytics.jsonl".
struct YRBCore
{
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
