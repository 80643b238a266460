/* The window's commands, shared by its menu and shortcuts (velkview.rc) and
   its window procedure. */
#ifndef VELKVIEW_VIEWER_COMMANDS_H
#define VELKVIEW_VIEWER_COMMANDS_H

#define ViewerMenu 1
#define ViewerShortcuts 1
#define ViewerIcon 1

#define CommandRefresh 101
#define CommandCopy 102
#define CommandSaveAs 103
#define CommandClose 104

#endif
