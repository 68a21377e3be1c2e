// A firmware image for the agreement tests, linked by the host's gcc with firmware.ld: read-only
// data past one 64 KiB block, initialised data loaded apart from where it runs, and zeroed data.
const unsigned char table[70000] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
unsigned int counter = 0x11223344;
unsigned char message[] = "initialised data";
unsigned int zeroed[8];
int _start(void) { counter += table[3]; zeroed[1] = counter; return message[0]; }
