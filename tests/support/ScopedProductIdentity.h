#pragma once

#include <utility>

#include "engine/core/Application.h"

namespace engine::tests
{

/// Gives the engine another product identity for one scope and puts the program's back at its
/// end (also when an assertion leaves the test early): resets keep the identity, so a test
/// that renames the product would otherwise rename it for every test after it.
class ScopedProductIdentity
{
public:
    explicit ScopedProductIdentity(ProductIdentity identity) : _saved(Application::productIdentity())
    {
        Application::SetProductIdentity(std::move(identity));
    }
    ~ScopedProductIdentity() { Application::SetProductIdentity(std::move(_saved)); }
    ScopedProductIdentity(const ScopedProductIdentity&) = delete;
    ScopedProductIdentity& operator=(const ScopedProductIdentity&) = delete;

private:
    ProductIdentity _saved;
};

}
