/*
 * Runs one step of a rig in its own session; a failed expectation only adds to a shared count,
 * from which the exit code is made.
 */
#include "support/rig.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const char* program = "rig";
static int failures = 0;

void expect(int holds, const char* what) {
  if (holds) return;
  fprintf(stderr, "%s: %s\n", program, what);
  ++failures;
}

int runRig(int argc, char** argv, const char* name, tRigStep fill, tRigStep check) {
  i32 status = 0;
  tConfigHandle session;
  program = name;
  if (argc != 2 || (strcmp(argv[1], "fill") != 0 && strcmp(argv[1], "check") != 0)) {
    fprintf(stderr, "usage: %s fill|check\n", name);
    return 2;
  }
  session = gxInitializeSession(&status);
  if (strcmp(argv[1], "fill") == 0) {
    fill(session, &status);
  } else {
    check(session, &status);
  }
  /* Must come before the finalize, which is given the same status and could change it. */
  expect(status == 0, "the status at the end");
  gxFinalize(session, &status);
  return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
