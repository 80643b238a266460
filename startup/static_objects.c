#include "static_objects.h"

/* GNU ld builds both lists of a PE image: a -1, the functions, a 0. */
typedef void (*StaticObjectFunction)(void);
extern StaticObjectFunction __CTOR_LIST__[];
extern StaticObjectFunction __DTOR_LIST__[];

/* Last to first, as GCC's own start-up runs them: the compiler adds the
 * constructors of later files in front. */
void velk32_ConstructStaticObjects(void) {
    unsigned count = 0;
    while (__CTOR_LIST__[count + 1] != 0) count++;
    for (; count >= 1; count--) __CTOR_LIST__[count]();
}

void velk32_DestroyStaticObjects(void) {
    for (unsigned i = 1; __DTOR_LIST__[i] != 0; i++) __DTOR_LIST__[i]();
}
