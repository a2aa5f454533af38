// The MS-NRBF timers stream on its own. Properties: a stream that reads writes back in the
// writer's own form, which reads back to the same bytes again; a refused stream throws only
// NrbfError (anything else escapes and libFuzzer reports it).

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/saves/Nrbf.h"
#include "tests/fuzz/support/FuzzSession.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using snowsling::Nrbf;
    snowsling::fuzz::FuzzSession::BeginInput();
    snowsling::NrbfTimerArray timers;
    try
    {
        timers = Nrbf::ReadTimers(std::span(data, size));
    }
    catch (const snowsling::NrbfError&)
    {
        return 0;
    }
    // Compared as bytes, so a NaN duration or a key with any bytes still has to come back whole.
    const std::vector<std::uint8_t> written = Nrbf::WriteTimers(timers);
    const std::vector<std::uint8_t> rewritten = Nrbf::WriteTimers(Nrbf::ReadTimers(written));
    FUZZ_CHECK(written == rewritten);
    FUZZ_CHECK(Nrbf::ReadTimers(written).size() == timers.size());
    return 0;
}
