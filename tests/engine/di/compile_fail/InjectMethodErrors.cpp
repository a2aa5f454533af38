// Declarations the container refuses, one per CASE; each must fail to compile with the
// message that tells the fix (see tests/engine/di/CMakeLists.txt).

#include "engine/core/Behaviour.h"
#include "engine/di/ContainerBuilder.h"
#include "engine/di/Injectable.h"

namespace
{

class Input
{
};

class Booster
{
};

class Base : public engine::Behaviour, public engine::Injectable<Base>
{
public:
    void Construct(Input&) {}
};

#if CASE == 1 // a list naming a method the class inherits
class Derived : public Base
{
public:
    static constexpr auto InjectMethods() { return engine::Methods(&Derived::Setup, &Derived::Construct); }
    void Setup(Booster&) {}
};
[[maybe_unused]] void Use(Derived& d, engine::IObjectResolver& r)
{
    engine::InjectInto(d, r);
}
#elif CASE == 2 // InjectMethods returning a bare member pointer
class Plain
{
public:
    static constexpr auto InjectMethods() { return &Plain::Setup; }
    void Setup(Input&) {}
};
[[maybe_unused]] void Use(Plain& p, engine::IObjectResolver& r)
{
    engine::InjectInto(p, r);
}
#elif CASE == 3 // InjectMethod given a list
class Plain
{
public:
    static constexpr auto InjectMethod() { return engine::Methods(&Plain::Setup, &Plain::Init); }
    void Setup(Input&) {}
    void Init(Booster&) {}
};
[[maybe_unused]] void Use(Plain& p, engine::IObjectResolver& r)
{
    engine::InjectInto(p, r);
}
#elif CASE == 4 // the class's own Construct left out of its list
class Sling : public engine::Behaviour, public engine::Injectable<Sling>
{
public:
    static constexpr auto InjectMethods() { return engine::Methods(&Sling::InitMagicBooster); }
    void Construct(Input&, Booster&) {}
    void InitMagicBooster(Booster&) {}
};
[[maybe_unused]] void Use(Sling& s, engine::IObjectResolver& r)
{
    s.InjectFrom(r);
}
#elif CASE == 5 // methods of its own, InjectFrom inherited from the base's mix-in
class Derived : public Base
{
public:
    static constexpr auto InjectMethods() { return engine::Methods(&Derived::Setup); }
    void Setup(Booster&) {}
};
[[maybe_unused]] void Use(Derived& d, engine::ContainerBuilder& b)
{
    b.RegisterComponent(d);
}
#elif CASE == 6 // Methods<B> naming a class that is not a base
class Plain
{
public:
    static constexpr auto InjectMethods() { return engine::Methods<Base>(&Plain::Setup); }
    void Setup(Input&) {}
};
[[maybe_unused]] void Use(Plain& p, engine::IObjectResolver& r)
{
    engine::InjectInto(p, r);
}
#elif CASE == 7 // both forms in one class
class Plain
{
public:
    static constexpr auto InjectMethods() { return engine::Methods(&Plain::Setup); }
    static constexpr auto InjectMethod() { return &Plain::Setup; }
    void Setup(Input&) {}
};
[[maybe_unused]] void Use(Plain& p, engine::IObjectResolver& r)
{
    engine::InjectInto(p, r);
}
#elif CASE == 8 // a list of something else than methods
class Plain
{
public:
    static constexpr auto InjectMethods() { return engine::Methods(&Plain::value); }
    int value = 0;
};
[[maybe_unused]] void Use(Plain& p, engine::IObjectResolver& r)
{
    engine::InjectInto(p, r);
}
#else // the control case: the accepted forms compile
class Derived : public Base
{
public:
    static constexpr auto InjectMethods() { return engine::Methods(&Derived::Setup, &Derived::Init); }
    void Setup(Booster&) {}
    void Init(Input&) {}
    void InjectFrom(engine::IObjectResolver& r) override { engine::InjectInto(*this, r); }
};
[[maybe_unused]] void Use(Derived& d, engine::ContainerBuilder& b)
{
    b.RegisterComponent(d);
}
#endif

}
