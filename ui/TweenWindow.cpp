/*
 * Switches a window's object on and off; IsShown is also false under an inactive parent.
 */
#include "ui/TweenWindow.h"

#include "engine/core/GameObject.h"

namespace snowsling
{

void TweenWindow::SetActive(bool value)
{
    gameObject().SetActive(value);
}

bool TweenWindow::IsShown() const
{
    return gameObject().activeInHierarchy();
}

}
