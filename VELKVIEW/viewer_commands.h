/* The numbers of the window's resources and commands, shared by its
   resource file (velkview.rc, viewer_texts.rc) and its code. */
#ifndef VELKVIEW_VIEWER_COMMANDS_H
#define VELKVIEW_VIEWER_COMMANDS_H

#define ViewerMenu 1
#define ViewerShortcuts 1
#define ViewerIcon 1

#define CommandRefresh 101
#define CommandCopy 102
#define CommandSaveAs 103
#define CommandClose 104
#define CommandSelectAll 105
#define CommandAbout 106

/* The string table, one text per language block. */
#define TextTitle 1
#define TextNoReport 2
#define TextNoRefresh 3
#define TextNoCopy 4
#define TextNoSave 5
#define TextNoWindow 6
#define TextSaveFilter 7 /* pieces, each ending in a '|' */
#define TextCannotShow 8
#define TextAbout 9 /* %1 stands for the version */
#define TextAboutTitle 10

#endif
