clear
Clear loops on small and large and zero cells; a loop that clears by
counting up instead; a cell set again after its clear

+++++[-].
[-].
-[-].
>++++[+].
<+++[-]+++.
