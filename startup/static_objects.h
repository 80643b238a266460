/* The constructors and destructors of an image's static objects, as GCC lists
 * them for the start-up code. */
#pragma once

void velk32_ConstructStaticObjects(void);
void velk32_DestroyStaticObjects(void);
