/* c_caller: a C program against the installed package.  A heater block H1
 * over water and ethanol (one feed, a heat stream, one product): its stream
 * descriptors, the names of some of its variables, and text through packed
 * words, as a C caller passes CHARACTER lengths (after every other argument). */
#include <stdio.h>
#include <string.h>

#include "u3util.h"

/* The stand-in's C set-up entry: the conventional components, two packed words each. */
void U3HOST_SETCOMP(const int64_t *ncomp, const int64_t ids[]);

static void pack(const char *text, int64_t words[2]) {
  const int64_t two = 2;
  U3S2I(text, &two, words, (u3_len)strlen(text));
}

static void show_name(const char *what, const int64_t name[8]) {
  const int64_t nword = 8;
  char text[33];
  U3I2S(&nword, name, text, 32);
  text[32] = '\0';
  for (int k = 31; k >= 0 && text[k] == ' '; --k) text[k] = '\0';
  printf("%s: [%s]\n", what, text);
}

int main(void) {
  int64_t ids[4], cgid[2], blkid[2], feed[2], heat[2], prod[2], none[2] = {0, 0};
  int64_t descmin[16] = {0}, descqin[16] = {0}, descmout[16] = {0}, descqout[16] = {0};
  const int64_t ncomp = 2, one = 1, zero = 0, subtype = 1;
  const int64_t izsub[2] = {1, 2};
  int64_t ierr = 0, ny = 0, name[8];

  pack("WATER", &ids[0]);
  pack("ETHANOL", &ids[2]);
  U3HOST_SETCOMP(&ncomp, ids);
  pack("MISSING", cgid);
  U3_MSIDX_MB_CREATE(cgid);
  printf("MSIDX bead created: %s\n", U3_MSIDX_MIDXBD[0] > 0 ? "yes" : "no");

  pack("H1", blkid);
  pack("FEED", feed);
  pack("Q", heat);
  pack("PROD", prod);
  U3SDESC2(&one, &one, &one, &zero, &one, &subtype, &ncomp, izsub, feed, heat, prod, none,
           blkid, descmin, descqin, descmout, descqout, &ierr);
  printf("U3SDESC2: IERR = %lld\n", (long long)ierr);
  U3_MSTRM_NY(descmin, &ny);
  printf("  feed KF=%lld NY=%lld\n", (long long)descmin[0], (long long)ny);
  printf("  heat KF=%lld\n", (long long)descqin[0]);
  U3_MSTRM_NY(descmout, &ny);
  printf("  product KF=%lld NY=%lld\n", (long long)descmout[0], (long long)ny);

  const int64_t nword = 8, kind = 2;
  U3VNAM(blkid, "duty", &nword, name, 4);
  show_name("U3VNAM duty", name);
  U3SVID(blkid, prod, &kind, &nword, name);
  show_name("U3SVID PROD 2", name);

  U3_MSIDX_MB_DESTROY();
  printf("MSIDX bead after destroy: %lld\n", (long long)U3_MSIDX_MIDXBD[0]);
  return 0;
}
