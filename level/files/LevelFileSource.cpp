/*
 * Turns a level path into a template and keeps one parse outcome per path in a map. LoadAsync
 * passes that map to a coroutine, which answers from it or reads, parses and stores. Document
 * looks at the same map without starting a load, so it stays null until a load has stored a
 * result.
 */
#include "level/files/LevelFileSource.h"

#include "engine/assets/Resources.h"
#include "engine/async/Async.h"
#include "engine/core/Debug.h"
#include "level/files/LevelBuilder.h"
#include "level/files/LevelFileParser.h"

namespace snowsling
{

LevelFileSource::LevelFileSource() : _cache(std::make_shared<Cache>()) {}

engine::Task<engine::Template> LevelFileSource::LoadAsync(std::string path, engine::CancellationToken token)
{
    return Load(_cache, std::move(path), std::move(token));
}

std::shared_ptr<const LevelDocument> LevelFileSource::Document(const std::string& path) const
{
    const auto found = _cache->find(path);
    return found == _cache->end() ? nullptr : found->second;
}

// Arguments are taken by value because the coroutine frame must still hold them after each wait,
// when the caller's own strings may be gone.
engine::Task<engine::Template> LevelFileSource::Load(std::shared_ptr<Cache> cache, std::string path,
                                                     engine::CancellationToken token)
{
    if (const auto found = cache->find(path); found != cache->end())
    {
        std::shared_ptr<const LevelDocument> document = found->second;
        // A cached level still arrives on a later frame, as every load does.
        co_await engine::Async::NextFrame(std::move(token));
        co_return document ? MakeLevelTemplate(std::move(document)) : engine::Template();
    }
    std::shared_ptr<const engine::TextAsset> text =
        co_await engine::Resources::LoadTextAsync(path, std::move(token));
    // Another load of the same path may have finished while this one waited.
    if (const auto found = cache->find(path); found != cache->end())
        co_return found->second ? MakeLevelTemplate(found->second) : engine::Template();
    if (!text)
        co_return engine::Template();
    LevelParseResult result = ParseLevelFile(path + ".json", text->text());
    if (!result.document)
        engine::Debug::LogError(result.error);
    // A refused file is stored as null, so the next load finds the entry and neither parses nor
    // logs again.
    cache->emplace(path, result.document);
    co_return result.document ? MakeLevelTemplate(std::move(result.document)) : engine::Template();
}

}
