#pragma once

namespace engine
{

/// The interfaces a class answers for when registered with AsImplementedInterfaces(), beyond
/// the container's entry-point interfaces (which are found without help). C++ cannot list a
/// class's bases, so the class states them:
///
///     using Interfaces = engine::InterfaceList<ILevelProgressService>;
template <typename... Interfaces>
struct InterfaceList
{
};

}
