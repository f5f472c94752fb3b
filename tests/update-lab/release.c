/* A stand-in release for the update lab, an x86-64 program of this machine. Started with
   --self-check it answers as CHECK says (0: its name, 1: fails with status 3, 2: runs on, 3: another
   release's name); started otherwise it writes the arguments it got beside itself, the proof of
   the restart. */
#include <libgen.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc == 2 && strcmp(argv[1], "--self-check") == 0) {
        if (CHECK == 1) return 3;
        if (CHECK == 2) sleep(60);
        puts(CHECK == 3 ? "velmora 1.0.0 linux-x86_64" : NAME);
        return 0;
    }
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return 1;
    self[n] = '\0';
    char path[4200];
    snprintf(path, sizeof path, "%s/restarted.txt", dirname(self));
    FILE* out = fopen(path, "w");
    if (!out) return 1;
    for (int i = 1; i < argc; ++i) fprintf(out, "%s\n", argv[i]);
    return fclose(out) == 0 ? 0 : 1;
}
