input
Reads four bytes and prints each one; after the end of input a read leaves
the cell as it was so the last byte read comes out again (a fifth read would
wait for more input than zorvPlay has)

,.,.,.,.
