#pragma once

namespace engine
{

/// Names the constructor a class created by the container is built with. A class declares
///
///     using Inject = engine::Ctor<IPlayerProvider&, const CollectableConfig&>;
///
/// and the container calls T(args...) with one argument per listed type:
///   S& / const S&          required: a registration parameter of type S, else resolved (an
///                          error names S and T when nothing answers for S);
///   S* / const S*          optional: a parameter, else resolved, else null;
///   S                      a copy of the parameter or of the resolved object;
///   std::vector<S*>        every registration answering for S, parents' first;
///   IObjectResolver&       the container that holds the registration.
/// A class without `Inject` is default-constructed.
template <typename... Args>
struct Ctor
{
};

}
