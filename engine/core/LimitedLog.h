#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "engine/core/Debug.h"

namespace engine
{

/// The messages of one source (one file being read, say) with a cap: the first `limit` are logged,
/// the rest only counted, and when the object goes out of scope one closing line of the same type
/// says how many were left out: "... and <n> more errors in <source>" ("warnings" for warnings,
/// "messages" otherwise). Texts are built only for the messages that are logged, so a source that
/// breaks the same rule a million times costs a million counts, not a million strings.
class LimitedLog
{
public:
    LimitedLog(LogType type, std::string source, std::size_t limit)
        : _type(type), _source(std::move(source)), _limit(limit)
    {
    }
    LimitedLog(const LimitedLog&) = delete;
    LimitedLog& operator=(const LimitedLog&) = delete;
    ~LimitedLog()
    {
        if (_count <= _limit)
            return;
        const char* what = _type == LogType::Error     ? "errors"
                           : _type == LogType::Warning ? "warnings"
                                                       : "messages";
        Debug::Write(_type,
                     "... and " + std::to_string(_count - _limit) + " more " + what + " in " + _source);
    }

    /// Logs `makeText()` unless the cap is reached.
    template <class MakeText>
    void Write(MakeText&& makeText)
    {
        if (++_count <= _limit)
            Debug::Write(_type, makeText());
    }

private:
    LogType _type;
    std::string _source;
    std::size_t _limit;
    std::size_t _count = 0;
};

}
