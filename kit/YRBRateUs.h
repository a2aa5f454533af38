#pragma once

namespace kit
{

/// The store's rating prompt.
struct YRBRateUs
{
    /// Records the prompt (KitRecorder::RatePrompts); nothing is shown.
    static void Popup();
};

}
