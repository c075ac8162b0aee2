// The print menus, one header per screen: the menu items of a report, the
// main menu, the single page menu, the configuration menu, their shared
// screen parts and the jobs they start. Include the one you need; this
// header gathers them all.
#pragma once

#include "print/menus/config_menu.h"
#include "print/menus/custom_pak.h"
#include "print/menus/main_menu.h"
#include "print/menus/menu_items.h"
#include "print/menus/menu_jobs.h"
#include "print/menus/menu_screen.h"
#include "print/menus/single_page_menu.h"
