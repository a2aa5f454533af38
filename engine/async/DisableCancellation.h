#pragma once

#include "engine/async/CancellationToken.h"

namespace engine
{

class Component;

/// A token bound to the current enable period of `component` (a Behaviour, or any component):
/// cancelled when the period ends, that is when the component stops being enabled and active
/// (its own switch turned off, its object or a parent deactivated, or on the way to its
/// OnDestroy), just before its OnDisable. The next period, which starts with the next OnEnable,
/// gets a fresh token. Within one period every call returns the same token.
///
/// Asked outside an enable period (in Awake before the first OnEnable, in OnDisable, while the
/// component is disabled or after it was destroyed), the token is already cancelled, so a
/// routine started then ends at its first wait. Start the routines in OnEnable:
///
///     void OnEnable() override { Blink(GetCancellationTokenOnDisable(*this)).Forget(); }
///
/// so that a disable and enable leaves exactly one loop running. As with every token, a
/// routine ends only at a wait that was given the token.
CancellationToken GetCancellationTokenOnDisable(Component& component);

}
