#vertex Text
#fragment DistanceFieldText
