// The print menus, one header per screen: the menu items of a report, the
// main menu, the single page menu, the configuration menu, their shared
// screen parts and the jobs they start. Include the one you need; this
// header gathers them all.
#pragma once

#include "print/config_menu.h"
#include "print/custom_pak.h"
#include "print/main_menu.h"
#include "print/menu_items.h"
#include "print/menu_jobs.h"
#include "print/menu_screen.h"
#include "print/single_page_menu.h"
