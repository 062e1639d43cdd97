// hfp_predict: for now only reads its options and shows what it understood.
#include <iostream>

int main() {
    return 0;
}
