#pragma once

#include <memory>

#include "engine/core/Templates.h"
#include "level/files/LevelDocument.h"

namespace engine
{
class GameObject;
}

namespace snowsling
{

/// Builds a checked document's tree on `root` (the fresh copy a template instantiates):
/// LevelController, LevelFog and LevelBindings on the root; children "SlingshotPoint",
/// "finishline", the finish effects ("Confetti <n>", "Firework <n>"), "Ground" (its "Terrain"
/// and boxes and meshes), "Splines" and "Entities". Cannot fail: the document was checked
/// when it was read. An entity builder that throws anyway is logged and the rest is built.
void BuildLevel(const LevelDocument& document, engine::GameObject& root);

/// A template that builds the document, named after the level; shares the document.
engine::Template MakeLevelTemplate(std::shared_ptr<const LevelDocument> document);

}
