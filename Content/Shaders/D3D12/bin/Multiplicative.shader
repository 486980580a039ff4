#vertex World
#fragment Multiplicative
