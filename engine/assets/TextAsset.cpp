/*
 * Takes both strings by value and moves them into the asset.
 */
#include "engine/assets/TextAsset.h"

#include <utility>

namespace engine
{

TextAsset::TextAsset(std::string name, std::string text) : _name(std::move(name)), _text(std::move(text)) {}

}
