// The entry of the link check's programs (CMakeLists.txt): each holds one
// layer's library whole, so linking it is the check; it is never run.
int main() { return 0; }
