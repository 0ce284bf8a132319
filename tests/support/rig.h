/* What the C rigs among the tests share. A rig is a C99 program on the public header alone: "fill" configures a rig
 * and saves it, and "check", run afterwards in a new process, reads it back. Each prints on standard error what did
 * not go as expected, and the program then fails. */
#ifndef QZ_TEST_RIG_H
#define QZ_TEST_RIG_H

#include <qzorvex/gx.h>

/* One step of a rig on an open session. It goes on after a failure, so that one run shows every difference. */
typedef void (*tRigStep)(tConfigHandle session, i32* status);

/* Notes a failure, named `what`, unless the expectation holds. */
void expect(int holds, const char* what);

/* The whole program: runs `fill` or `check` as the one argument says, in a session of its own, and expects the status
 * to be clean at the end. Gives the exit code: 0 when everything held, 1 when something did not, 2 for a wrong
 * command line. `name` starts each line that it prints. */
int runRig(int argc, char** argv, const char* name, tRigStep fill, tRigStep check);

#endif
