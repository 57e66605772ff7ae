// The program of a layer check: it does nothing. Its link is the check (see grumbit_layer in
// CMakeLists.txt): every object of one layer, and the layers below it to resolve what those call.
int main() { return 0; }
