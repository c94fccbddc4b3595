// Move ordering shared by both models: the ai folder's own header.
#pragma once

// Rewrites the pit behind each move so that a larger key(pit) comes first;
// equal keys keep their order (the references keep pointing at the same
// slots).
template <typename Key>
void order_moves(int** moves, int count, Key key)
{
    int pits[6], keys[6];
    for (int k = 0; k < count; k++) {
        const int m = *moves[k];
        const int v = key(m);
        int j = k;
        for (; j > 0 && keys[j - 1] < v; j--) {
            keys[j] = keys[j - 1];
            pits[j] = pits[j - 1];
        }
        keys[j] = v;
        pits[j] = m;
    }
    for (int k = 0; k < count; k++)
        *moves[k] = pits[k];
}
